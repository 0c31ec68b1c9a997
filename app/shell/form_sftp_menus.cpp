/*
 * Builds the main window's menus and records in one TShellMenus the actions that the window later
 * connects or changes. BuildShellMenus names the menu bar, adds its four menus in order, and then
 * creates the list and notification pop-ups parented to the window. Each Build helper fills one
 * menu and writes its actions into the shared TShellMenus. Every action and menu takes its name as
 * its object name, so lookups by name work before any retranslation. restoreItems gets the file
 * menu's two restore items first, and the list menu's two are then placed in front of them.
 */
#include "shell/shell_menus.h"

#include "shell/menu_images.h"
#include "translation/language_menu.h"

#include <QMenuBar>

namespace talvo {

namespace {

// Uses the name as both the first caption and the object name; findChild lookups by name depend on
// the object name.
QAction *Item(QMenu &menu, const char *name)
{
    QAction *item = menu.addAction(QLatin1String(name));
    item->setObjectName(QLatin1String(name));
    return item;
}

QAction *Item(QMenu &menu, const char *name, TMenuImage image)
{
    QAction *item = Item(menu, name);
    item->setIcon(MenuImage(image));
    return item;
}

QMenu *SubMenu(QMenuBar &bar, const char *name)
{
    QMenu *menu = bar.addMenu(QLatin1String(name));
    menu->setObjectName(QLatin1String(name));
    return menu;
}

// Unlike SubMenu, this menu sits on no bar: the owner is its parent, and it shows only when
// something pops it up.
QMenu *PopupMenu(QWidget &owner, const char *name)
{
    auto *menu = new QMenu(&owner);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

void BuildFileMenu(QMenu &file, TShellMenus &menus)
{
    menus.connect = Item(file, "Connexion1", TMenuImage::Connect);
    // Both file-menu restore items go into restoreItems; BuildListMenu later puts its own two in
    // front of them.
    menus.restoreItems << Item(file, "Restaurer1", TMenuImage::RestoreFiles) << Item(file, "Restaureravecfiltre1");
    file.addSeparator();
    menus.quit = Item(file, "Quitter1", TMenuImage::Quit);
}

void BuildToolsMenu(QMenu &tools, TShellMenus &menus)
{
    menus.settings = Item(tools, "Paramtres1", TMenuImage::Settings);
    // Not stored in menus, so nothing set up from TShellMenus reaches this item.
    Item(tools, "versUSB", TMenuImage::Usb);
    QMenu *languages = tools.addMenu(QStringLiteral("Langue1"));
    languages->setObjectName(QStringLiteral("Langue1"));
    // The language submenu is named by hand because it is added through tools.addMenu, and SubMenu
    // only takes a bar.
    menus.languages = new TLanguageMenu(*languages);
}

void BuildListMenu(QMenu &list, TShellMenus &menus)
{
    QAction *restore = Item(list, "Rcuprer1");
    QAction *restoreWithFilter = Item(list, "Rcupreravecunfiltre1");
    // Prepending in reverse order gives Rcuprer1, Rcupreravecunfiltre1, Restaurer1,
    // Restaureravecfiltre1.
    menus.restoreItems.prepend(restoreWithFilter);
    menus.restoreItems.prepend(restore);
    menus.deleteItem = Item(list, "Supprimer1");
    // Starts disabled; the worker's call to EnableDeleteCommand switches it on.
    menus.deleteItem->setEnabled(false);
    QAction *mail = Item(list, "Envoyerparmail1");
    // Hidden and disabled, and kept nowhere in menus.
    mail->setVisible(false);
    mail->setEnabled(false);
    list.addSeparator();
    Item(list, "Filtrerpardate2");
}

void BuildNotificationMenu(QMenu &notification, TShellMenus &menus)
{
    // The notification menu has its own connect, settings and quit actions, stored apart from the
    // menu bar's.
    menus.notificationConnect = Item(notification, "N1", TMenuImage::Connect);
    menus.notificationSettings = Item(notification, "Options2", TMenuImage::Settings);
    menus.reduce = Item(notification, "reduir", TMenuImage::Reduce);
    notification.addSeparator();
    Item(notification, "Aproposde1", TMenuImage::About);
    notification.addSeparator();
    menus.notificationQuit = Item(notification, "Quitter3", TMenuImage::Quit);
}

} // namespace

TShellMenus BuildShellMenus(QMainWindow &window)
{
    TShellMenus menus;
    QMenuBar *bar = window.menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // The bar menus are added in this order, which is the order they take on the bar.
    BuildFileMenu(*SubMenu(*bar, "Fichier1"), menus);
    Item(*SubMenu(*bar, "Edition1"), "Filtrerpardate1");
    BuildToolsMenu(*SubMenu(*bar, "Outils1"), menus);
    menus.about = Item(*SubMenu(*bar, "Aide1"), "Apropos1", TMenuImage::About);
    menus.list = PopupMenu(window, "spSkinPopupMenu2");
    BuildListMenu(*menus.list, menus);
    menus.notification = PopupMenu(window, "spSkinPopupMenu3");
    BuildNotificationMenu(*menus.notification, menus);
    return menus;
}

} // namespace talvo
