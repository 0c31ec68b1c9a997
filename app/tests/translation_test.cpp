// Retranslation by object name, the language menu, the captions with the
// product's name and the message boxes' dialog captions.
#include "translation/captions.h"
#include "translation/dialog_captions.h"
#include "translation/language_menu.h"
#include "translation/window_translator.h"

#include "dialogs/busy_gauge.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

using namespace talvo;

namespace talvo {

// A small window with one control of each kind the translator handles.
class TFixtureWindow : public QWidget {
    Q_OBJECT
public:
    // Object names here are the keys the tables look up. The window's own caption row is keyed
    // TFixtureWindow, and the table's button1 row still reaches Button1, as retranslate expects.
    TFixtureWindow()
    {
        auto *layout = new QVBoxLayout(this);
        button = new QPushButton(QStringLiteral("designed"), this);
        button->setObjectName(QStringLiteral("Button1"));
        label = new QLabel(QStringLiteral("untouched"), this);
        label->setObjectName(QStringLiteral("Label2"));
        list = new QTreeView(this);
        list->setObjectName(QStringLiteral("List1"));
        // Zero rows but two columns, so header section 1 exists for the List1.Columns[1].Caption
        // row to set.
        list->setModel(new QStandardItemModel(0, 2, list));
        menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("Menu1"));
        // Starts with empty text: only the versUSB caption row gives it one, with the %s that
        // UpdateCaptions later fills.
        item = menu->addAction(QString());
        item->setObjectName(QStringLiteral("versUSB"));
        // The menu is a child of the window but is not laid out, like a popup.
        for (QWidget *widget : {static_cast<QWidget *>(button), static_cast<QWidget *>(label),
                                static_cast<QWidget *>(list)})
            layout->addWidget(widget);
    }

    QPushButton *button;
    QLabel *label;
    QTreeView *list;
    QMenu *menu;
    QAction *item;
};

} // namespace talvo

namespace {

// Tab-separated rows of kind, key and one cell per language column. An empty cell makes that
// language fall back on French, as the Italian and Dutch rows of retranslate show. The
// NoSuchControl and noSuchProperty rows name nothing in the window, so retranslating must pass
// over them.
const char kFixtureTable[] =
    "kind\tkey\tFRA\tENG\tITA\tESP\tDEU\tNLD\n"
    "stCaptions\tTFixtureWindow\tFenêtre\tWindow\t\t\t\t\n"
    "stCaptions\tbutton1\tBouton\tButton\tPulsante\t\t\t\n"
    "stCaptions\tversUSB\tTransférer %s sur une clé USB\tTransfer %s onto a USB key\t\t\t\t\n"
    "stCaptions\tNoSuchControl\tRien\tNothing\t\t\t\t\n"
    "stHints\tButton1\tAstuce\tHint\t\t\t\t\n"
    "stFonts\tButton1\tDejaVu Serif\tDejaVu Serif\t\t\t\t\n"
    "stOtherStrings\tList1.toolTip\tListe\tList\t\t\t\t\n"
    "stOtherStrings\tList1.noSuchProperty\tx\tx\t\t\t\t\n"
    "stCollections\tList1.Columns[1].Caption\tTaille\tSize\t\t\t\t\n";

// Holds only Button1's caption, to show that a key missing from the first table is still found in
// the next.
const char kOverridingTable[] =
    "kind\tkey\tFRA\tENG\tITA\tESP\tDEU\tNLD\n"
    "stCaptions\tButton1\tPremier\tFirst\t\t\t\t\n";

// Parses the text as TSV into a table that the calling test owns.
TranslationTable Fixture(const char *text)
{
    return TranslationTable::FromTsv(QByteArray(text));
}

} // namespace

class TranslationTest : public QObject {
    Q_OBJECT
private slots:
    void retranslate_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("column");
        QTest::newRow("French") << Language::Francais << "Fenêtre" << "Bouton" << "Astuce" << "Taille";
        QTest::newRow("English") << Language::Anglais << "Window" << "Button" << "Hint" << "Size";
        // Italian has its own caption only for the button: the rest falls back to French.
        QTest::newRow("Italian") << Language::Italien << "Fenêtre" << "Pulsante" << "Astuce" << "Taille";
        // No cell in the NLD column is filled, so every expected value is the French one.
        QTest::newRow("Dutch") << Language::Hollandais << "Fenêtre" << "Bouton" << "Astuce" << "Taille";
    }

    void retranslate()
    {
        QFETCH(Language, language);
        QFETCH(QString, title);
        QFETCH(QString, button);
        QFETCH(QString, hint);
        QFETCH(QString, column);
        const TranslationTable table = Fixture(kFixtureTable);
        TFixtureWindow window;
        RetranslateWindow(window, {&table}, language);
        QCOMPARE(window.windowTitle(), title);
        QCOMPARE(window.button->text(), button);
        QCOMPARE(window.button->toolTip(), hint);
        // The font row gives the same family in French and English and is empty elsewhere, so
        // every language ends up with it.
        QCOMPARE(window.button->font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(window.list->model()->headerData(1, Qt::Horizontal).toString(), column);
        // Only English has its own tooltip; every other language falls back to the French Liste.
        QCOMPARE(window.list->toolTip(), QLatin1String(language == Language::Anglais ? "List" : "Liste"));
        // A control the table does not name keeps its text.
        QCOMPARE(window.label->text(), QStringLiteral("untouched"));
    }

    void retranslate_earlierTableWins()
    {
        const TranslationTable own = Fixture(kOverridingTable);
        const TranslationTable catalogue = Fixture(kFixtureTable);
        TFixtureWindow window;
        // The own table comes first, so its caption beats the catalogue's. The hint is absent from
        // it, so it still comes from the catalogue: lookup goes key by key, not table by table.
        RetranslateWindow(window, {&own, &catalogue}, Language::Anglais);
        QCOMPARE(window.button->text(), QStringLiteral("First"));
        QCOMPARE(window.button->toolTip(), QStringLiteral("Hint"));
    }

    // A dialog of the window translates by its own table: a control of it
    // named like one of the window's is left alone, whenever it was made.
    void retranslate_leavesOwnedDialogsAlone()
    {
        const TranslationTable table = Fixture(kFixtureTable);
        TFixtureWindow window;
        // The dialog is a child of the window, so a plain search through the window's children
        // would reach namesake.
        QDialog dialog(&window);
        auto *namesake = new QPushButton(QStringLiteral("the dialog's"), &dialog);
        namesake->setObjectName(QStringLiteral("Button1"));
        RetranslateWindow(window, {&table}, Language::Anglais);
        QCOMPARE(window.button->text(), QStringLiteral("Button"));
        QCOMPARE(namesake->text(), QStringLiteral("the dialog's"));
        // Neither the caption row nor the hint row for Button1 touches it.
        QCOMPARE(namesake->toolTip(), QString());
    }

    void updateCaptions_fillsTheProgramNameOnce()
    {
        const TranslationTable table = Fixture(kFixtureTable);
        TFixtureWindow window;
        RetranslateWindow(window, {&table}, Language::Anglais);
        // Fills the %s of the versUSB caption with the program name.
        UpdateCaptions(window);
        QCOMPARE(window.item->text(), QStringLiteral("Transfer talvo Explorer onto a USB key"));
        // A second call finds no placeholder left and changes nothing.
        UpdateCaptions(window);
        QCOMPARE(window.item->text(), QStringLiteral("Transfer talvo Explorer onto a USB key"));
        // A switch of language brings the placeholder back, and the next update fills it.
        RetranslateWindow(window, {&table}, Language::Francais);
        QCOMPARE(window.item->text(), QStringLiteral("Transférer %s sur une clé USB"));
        UpdateCaptions(window);
        QCOMPARE(window.item->text(), QStringLiteral("Transférer talvo Explorer sur une clé USB"));
    }

    void mainWindowCaption_endsWithTheEmptySuffix()
    {
        // The expected text ends with a space, after which the suffix named in this test adds
        // nothing.
        QCOMPARE(MainWindowCaption(), QStringLiteral("talvo Explorer 4.9.9.7 "));
    }

    void languageMenu_itemsAndTicks()
    {
        QMenu menu;
        TLanguageMenu languages(menu);
        // One item is made for each language, and nothing else is added to the menu.
        QCOMPARE(menu.actions().size(), kLanguageCount);
        for (Language language : kAllLanguages) {
            QAction &item = languages.Item(language);
            QCOMPARE(item.objectName(), LanguageItemName(language));
            // Italian and Dutch items exist but are hidden and disabled, as designed; the others
            // are shown and usable.
            const bool designedHidden = language == Language::Italien || language == Language::Hollandais;
            QCOMPARE(item.isVisible(), !designedHidden);
            QCOMPARE(item.isEnabled(), !designedHidden);
        }
        // Ticking is exclusive: after Espagnol then Anglais, only Anglais stays checked.
        languages.Tick(Language::Espagnol);
        languages.Tick(Language::Anglais);
        for (Language language : kAllLanguages)
            QCOMPARE(languages.Item(language).isChecked(), language == Language::Anglais);
        // Passing no language clears every tick.
        languages.Tick(std::nullopt);
        for (Language language : kAllLanguages)
            QVERIFY(!languages.Item(language).isChecked());
    }

    void languageMenu_itemSaysItsLanguage()
    {
        QMenu menu;
        TLanguageMenu languages(menu);
        // The spy records the arguments of each emission; the first argument is the chosen
        // Language.
        QSignalSpy chosen(&languages, &TLanguageMenu::LanguageChosen);
        languages.Item(Language::Allemand).trigger();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).value<Language>(), Language::Allemand);
    }

    void messageBox_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("noToAll");
        QTest::newRow("French") << Language::Francais << "Avertissement" << "&Oui" << "Non &pour tout";
        QTest::newRow("English") << Language::Anglais << "Warning" << "&Yes" << "N&o to All";
    }

    void messageBox()
    {
        QFETCH(Language, language);
        QFETCH(QString, title);
        QFETCH(QString, yes);
        QFETCH(QString, noToAll);
        // The language argument, not the box's parent, decides the title and button texts; the
        // body text passes through unchanged.
        auto box = MakeMessageBox(nullptr, TMessageKind::Warning, QStringLiteral("text"),
                                  QMessageBox::Yes | QMessageBox::NoToAll, language);
        QCOMPARE(box->windowTitle(), title);
        QCOMPARE(box->button(QMessageBox::Yes)->text(), yes);
        QCOMPARE(box->button(QMessageBox::NoToAll)->text(), noToAll);
        QCOMPARE(box->text(), QStringLiteral("text"));
    }

    // The window manager draws the caption in the title bar's bold face beside
    // the frame's icon and three buttons: a short text leaves room for them.
    void messageBoxLeavesRoomForItsCaption()
    {
        auto box = MakeMessageBox(nullptr, TMessageKind::Information, QStringLiteral("OK"), QMessageBox::Ok,
                                  Language::Anglais);
        // The box is shown first so that width() gives its laid-out size.
        box->show();
        QFont bold = box->font();
        bold.setBold(true);
        // Four title-bar heights stand for the frame's icon and its three buttons, each taken as a
        // square as tall as the bar.
        const int frameItems = 4 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        QCOMPARE_GE(box->width(), QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + frameItems);
    }

    // The tick counts from 0 to 100 and wraps from 100 back to 0; every other value steps up by
    // one.
    void busyTick_data()
    {
        QTest::addColumn<int>("tick");
        QTest::addColumn<int>("next");
        QTest::newRow("start") << 0 << 1;
        QTest::newRow("middle") << 50 << 51;
        QTest::newRow("last step") << 99 << 100;
        QTest::newRow("wraps") << 100 << 0;
    }

    void busyTick()
    {
        QFETCH(int, tick);
        QFETCH(int, next);
        QCOMPARE(NextBusyTick(tick), next);
    }
};

QTEST_MAIN(TranslationTest)
#include "translation_test.moc"
