// The main window without a server: languages, captions, the connect
// command's early ends, the password form, hiding and quitting.
#include "answering_user.h"
#include "shell_fixture.h"

#include "browse/version_list_view.h"
#include "options/add_user_dialog.h"
#include "options/options_dialog.h"
#include "shell/form_sftp.h"
#include "shell/menu_images.h"
#include "shell/password_form.h"
#include "shell/protection_question.h"
#include "translation/language_menu.h"
#include "translation/window_tables.h"

#include "catalogue/global_messages.h"

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QTreeView>
#include <QWheelEvent>

#include <algorithm>

using namespace talvo;
using namespace talvo::testing_support;

// Registering Language lets QTest data columns carry it, as passwordForm_data does.
Q_DECLARE_METATYPE(Language)

namespace {

// Looks the button up by object name on every call; the name must match a push button of the
// window, since the result is dereferenced unchecked.
QString ButtonText(const QWidget &window, const char *name)
{
    return window.findChild<QPushButton *>(QLatin1String(name))->text();
}

QString ActionText(const QWidget &window, const char *name)
{
    return window.findChild<QAction *>(QLatin1String(name))->text();
}

// A control of one of the window's dialogs, which have tables of their own.
bool InADialog(const QObject &object)
{
    // The object itself is not tested, only its ancestors; the walk stops at the first QDialog
    // found, or at the top of the tree.
    for (const QObject *parent = object.parent(); parent; parent = parent->parent())
        if (qobject_cast<const QDialog *>(parent))
            return true;
    return false;
}

// Asks for the control's hint as the mouse resting on it does.
void AskHint(QWidget &control)
{
    // The point (1,1) lies inside any control that has a size, and its global position comes from
    // mapToGlobal. sendEvent delivers at once, so the caller can read toolTipDuration or QToolTip
    // right after.
    QHelpEvent ask(QEvent::ToolTip, QPoint(1, 1), control.mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(&control, &ask);
}

} // namespace

// Each test makes its own fixture and window, so counters and settings start fresh in every test.
class ShellTest : public QObject {
    Q_OBJECT
private slots:
    void startLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("ticked"); // dispatcher index, 0: none
        QTest::addColumn<QString>("connectCaption");
        QTest::newRow("ENG") << "ENG" << 2 << "Connection";
        QTest::newRow("FRA") << "FRA" << 1 << "Connexion";
        QTest::newRow("DEU") << "DEU" << 5 << "Verbindung";
        // Codes are matched exactly: lower case, two letters or an empty code tick no language,
        // and the connect caption stays French.
        QTest::newRow("lower case") << "eng" << 0 << "Connexion";
        QTest::newRow("two letters") << "EN" << 0 << "Connexion";
        QTest::newRow("empty") << "" << 0 << "Connexion";
    }

    void startLanguage()
    {
        QFETCH(QString, code);
        QFETCH(int, ticked);
        QFETCH(QString, connectCaption);
        TShellFixture fixture;
        // The code is set before the window is made, so the window finds it when it is built or
        // shown.
        fixture.settings->Set_langue(code);
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        window.show();
        // Exactly the language whose dispatcher index equals ticked is checked; with 0 no language
        // matches, so none is checked.
        for (Language language : kAllLanguages)
            QCOMPARE(window.Menus().languages->Item(language).isChecked(), DispatcherIndex(language) == ticked);
        QCOMPARE(ButtonText(window, "spSkinButton1"), connectCaption);
    }

    void show_setsCaptionAndSize()
    {
        TShellFixture fixture;
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        window.show();
        // The title is compared whole, trailing space included, and the size is the fixed one the
        // window takes at show.
        QCOMPARE(window.windowTitle(), QStringLiteral("talvo Explorer 4.9.9.7 "));
        QCOMPARE(window.size(), QSize(746, 474));
        // At that fixed size the list still shows every column.
        const auto *report = qobject_cast<QTableView *>(window.List().CurrentView());
        QVERIFY(report);
        const QHeaderView &header = *report->horizontalHeader();
        const int last = header.count() - 1;
        QCOMPARE(last, 3);
        // QTRY_VERIFY keeps processing events until the header has laid out its sections; the
        // right edge of the fourth column (index 3) must lie within the header's width.
        QTRY_VERIFY(header.sectionViewportPosition(last) + header.sectionSize(last) <= header.width());
        QCOMPARE(ActionText(window, "versUSB"), QStringLiteral("Transférer talvo Explorer sur une clé USB"));
        // With nothing selected and no connection, every restore item and the delete item start
        // disabled.
        for (QAction *item : window.Menus().restoreItems)
            QVERIFY2(!item->isEnabled(), qPrintable(item->objectName()));
        QVERIFY(!window.Menus().deleteItem->isEnabled());
    }

    // Hints stay 20 seconds on every control of the window and of its
    // dialogs, and on the controls of a dialog made after the window.
    void hints_stayTwentySeconds()
    {
        TShellFixture fixture;
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        // findChildren gives only descendants, so the window itself is added by hand.
        QList<QWidget *> controls = window.findChildren<QWidget *>();
        controls << &window;
        // The settings and add-account dialogs are windows of their own.
        int accountDialogs = 0;
        // The settings and add-account dialogs are top-level windows, not children of the main
        // window, so they are found among all top-level widgets; exactly one of each kind is
        // expected.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!qobject_cast<TOptions *>(top) && !qobject_cast<TFAddUser *>(top))
                continue;
            ++accountDialogs;
            controls << top << top->findChildren<QWidget *>();
        }
        QCOMPARE(accountDialogs, 2);
        // This dialog is made and shown after the window, so its hint duration can only come from
        // what the window does for widgets that appear later.
        QDialog later(&window);
        auto *button = new QPushButton(QStringLiteral("Plus tard"), &later);
        button->setToolTip(QStringLiteral("Une aide"));
        later.show();
        controls << &later << button;
        for (QWidget *control : controls) {
            // The hint is asked for before the duration is read, so a duration set when a hint is
            // requested passes too; the failure message names the control by object name and
            // class.
            AskHint(*control);
            QVERIFY2(control->toolTipDuration() == 20000,
                     qPrintable(control->objectName() + u' ' + control->metaObject()->className()));
        }
        AskHint(*button);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Une aide"));
        // The tooltip is hidden so it does not stay up for the next test.
        QToolTip::hideText();
    }

    // At 120 pixels per inch the refresh label's font becomes 7 points.
    void show_refreshLabelFontFollowsTheScreen_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("seven");
        QTest::newRow("96") << 96 << false;
        QTest::newRow("120") << 120 << true;
        QTest::newRow("144") << 144 << false;
    }

    // Only 120 pixels per inch turns the label to 7 points; 96 and 144 keep the designed size.
    void show_refreshLabelFontFollowsTheScreen()
    {
        QFETCH(int, dpi);
        QFETCH(bool, seven);
        TShellFixture fixture;
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        auto *label = window.findChild<QLabel *>(QStringLiteral("OnmoveLabel1"));
        // The designed size is read before show and must differ from 7, otherwise the 120 row
        // could not tell a change from no change.
        const int designed = label->font().pointSize();
        QVERIFY(designed != 7);
        // The DPI source is swapped in before show, when the check on the label's font is made.
        window.SetScreenDpi([dpi] { return dpi; });
        window.show();
        QCOMPARE(label->font().pointSize(), seven ? 7 : designed);
    }

    // A key of the window's table that names no control is a typo: its text would never show.
    void tableKeys_nameControls()
    {
        TShellFixture fixture;
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        // findChild searches only children, never the window itself, so the window's own key
        // "TFormSFTP" is allowed by name.
        for (EntryKind kind : {EntryKind::Captions, EntryKind::Hints, EntryKind::Fonts}) {
            for (const QString &key : MainWindowTable().Keys(kind))
                QVERIFY2(key == u"TFormSFTP" || window.findChild<QObject *>(key), qPrintable(key));
        }
    }

    // The other way round: a named item or button without a caption in the
    // tables would show its object name to the user.
    void namedItems_haveCaptions()
    {
        TShellFixture fixture;
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        QList<QObject *> named;
        // Separators carry no caption and are left out.
        for (QAction *item : window.findChildren<QAction *>())
            if (!item->isSeparator())
                named << item;
        // A pop-up menu has no caption; a sub-menu shows one in its parent.
        for (QMenu *menu : window.findChildren<QMenu *>())
            if (!menu->menuAction()->associatedObjects().isEmpty())
                named << menu;
        for (QAbstractButton *button : window.findChildren<QAbstractButton *>())
            named << button;
        for (const QObject *object : named) {
            // Qt names its own helpers (the menu bar's overflow button) "qt_...".
            const QString key = object->objectName();
            // Unnamed objects, Qt's own helpers and the controls inside the window's dialogs are
            // skipped; the dialogs have their own tables.
            if (key.isEmpty() || key.startsWith(u"qt_") || InADialog(*object))
                continue;
            // A non-empty French caption in any one of the main window's tables is enough.
            const auto hasCaption = [&key](const TranslationTable *table) {
                return !table->Text(EntryKind::Captions, key, Language::Francais).isEmpty();
            };
            QVERIFY2(std::ranges::any_of(MainWindowTables(), hasCaption), qPrintable(key));
        }
    }

    // The list's pop-up menu, top to bottom; separators have no name.
    void listMenu_itemsInTheirOrder()
    {
        TShellFixture fixture;
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        QStringList names;
        for (const QAction *item : window.Menus().list->actions())
            names << item->objectName();
        // Empty names are the two separators; the order is that of the menu's actions.
        QCOMPARE(names, (QStringList{"Rcuprer1", "Rcupreravecunfiltre1", "Supprimer1", "Envoyerparmail1", "",
                                     "Filtrerpardate2", "", "Icnes1", "Liste1", "Dtails1"}));
        // The first two items are read in French, the language a fresh window starts in.
        QCOMPARE(window.Menus().list->actions().first()->text(), QStringLiteral("Récupérer"));
        QCOMPARE(window.Menus().list->actions().at(1)->text(), QStringLiteral("Récupérer avec un filtre"));
    }

    void addAccountLink_answersTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void addAccountLink_answersTheKeyboard()
    {
        QFETCH(int, key);
        TShellFixture fixture;
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        auto *link = window.findChild<QPushButton *>(QStringLiteral("spSkinButtonLabel3"));
        QVERIFY(link);
        // Without tab focus the keyboard could not reach the link at all.
        QVERIFY(link->focusPolicy() & Qt::TabFocus);
        QSignalSpy clicked(link, &QPushButton::clicked);
        // keyClick sends a press and a release; each key must give exactly one click.
        QTest::keyClick(link, Qt::Key(key));
        QCOMPARE(clicked.count(), 1);
    }

    void chooseLanguage_retranslatesEverything()
    {
        TShellFixture fixture;
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        window.show();
        // Triggering the menu item goes the way a user's click does, not through ChooseLanguage.
        window.Menus().languages->Item(Language::Anglais).trigger();
        QCOMPARE(window.ActiveLanguage(), Language::Anglais);
        QCOMPARE(fixture.settings->Get_langue(), QStringLiteral("ENG"));
        QCOMPARE(fixture.saves, 0); // the choice is not saved
        // The captions, the list header and the global messages all switch, as does the password
        // form, which is never shown here.
        QCOMPARE(ActionText(window, "versUSB"), QStringLiteral("Transfer talvo Explorer onto a USB key"));
        QCOMPARE(ActionText(window, "Quitter1"), QStringLiteral("Quit"));
        QCOMPARE(window.List().CurrentView()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QCOMPARE(Messages()->strsMotDePasseInvalide, QStringLiteral("Invalid Password!"));
        for (Language language : kAllLanguages)
            QCOMPARE(window.Menus().languages->Item(language).isChecked(), language == Language::Anglais);
        QCOMPARE(window.PasswordForm().windowTitle(), QStringLiteral("Security"));
    }

    // The catalogue has no Dutch texts: messages and captions stay French.
    void chooseLanguage_dutchShowsFrench()
    {
        TShellFixture fixture;
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        // English is chosen first so that the switch to Dutch has French texts to bring back; the
        // stored code still becomes "NLD".
        window.ChooseLanguage(Language::Anglais);
        window.ChooseLanguage(Language::Hollandais);
        QCOMPARE(fixture.settings->Get_langue(), QStringLiteral("NLD"));
        QCOMPARE(Messages()->strsSeConnecter, QStringLiteral("Connexion"));
        QCOMPARE(ActionText(window, "Quitter1"), QStringLiteral("Quitter"));
    }

    void connect_withoutAccountSaysSo()
    {
        TShellFixture fixture;
        // -1 leaves no account active.
        fixture.accounts->Set_Active(-1);
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        window.show();
        window.ConnectCommand();
        // The connect command stops with this box before any session context is asked for.
        QCOMPARE(OpenBoxes(window), QStringList{QStringLiteral("Veuillez selectionner le compte")});
        QCOMPARE(fixture.sessions, 0);
        QVERIFY(!window.Connected());
    }

    void connect_emptySavedPasswordFailsAtOnce()
    {
        TShellFixture fixture;
        // A saved but empty password is refused before either lookup or any session.
        fixture.settings->Set_PWDSaved(true);
        fixture.settings->Set_motdepasseserveur(QString());
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        window.show();
        window.ConnectCommand();
        QCOMPARE(OpenBoxes(window), QStringList{QStringLiteral("Mot de passe invalide!")});
        QCOMPARE(fixture.sessions, 0);
        QCOMPARE(fixture.lookups, 0);
        // The window's loading label still counts as shown on the window after the refusal.
        QVERIFY(window.findChild<QWidget *>(QStringLiteral("spSkinStdLabelChargement"))->isVisibleTo(&window));
    }

    void connect_cancelledPasswordFormDoesNothing()
    {
        TShellFixture fixture;
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        window.show();
        window.ConnectCommand();
        TFPasswordForm &form = window.PasswordForm();
        QVERIFY(form.isVisible());
        // The form's second button is the one this test uses to cancel; the form closes, no
        // session is asked for and no box opens.
        form.findChild<QPushButton *>(QStringLiteral("spSkinButton2"))->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(fixture.sessions, 0);
        QVERIFY(OpenBoxes(window).isEmpty());
    }

    // A password to remember that cannot be kept (outside Windows-1252) is
    // refused with the form's message, in the window's language; the form
    // stays open and nothing is stored. The connection sends the password
    // as typed: one not remembered is taken whatever its characters.
    void passwordForm_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Language>("language");
        // An empty refusal means the form accepts the password.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("remembered") << true << QStringLiteral("typed") << Language::Francais << QString();
        QTest::newRow("not remembered") << false << QStringLiteral("typed") << Language::Francais << QString();
        QTest::newRow("Windows-1252 letters remembered")
            << true << QStringLiteral("mot-de-passe-été-€") << Language::Francais << QString();
        QTest::newRow("other letters, not remembered")
            << false << QStringLiteral("пароль") << Language::Francais << QString();
        QTest::newRow("other letters, remembered")
            << true << QStringLiteral("пароль") << Language::Francais
            << QStringLiteral("Le mot de passe contient un caractère non pris en charge.");
        QTest::newRow("other letters, remembered, in English")
            << true << QStringLiteral("пароль") << Language::Anglais
            << QStringLiteral("The password contains a character that is not supported.");
    }

    void passwordForm()
    {
        QFETCH(bool, remember);
        QFETCH(QString, typed);
        QFETCH(Language, language);
        QFETCH(QString, refusal);
        TShellFixture fixture;
        fixture.settings->Set_motdepasseserveur(QStringLiteral("old"));
        // The form is built on its own over the fixture's settings, without a window.
        TFPasswordForm form(fixture.settings);
        TAnsweringUser user;
        // The answering user records what the form asks instead of showing a box, so the refusal
        // can be read back.
        form.SetAskUser(user.Asker());
        // Retranslating before open picks the language of the refusal.
        form.Retranslate(language);
        form.open();
        auto *password = form.findChild<QLineEdit *>(QStringLiteral("password"));
        auto *pwdsaved = form.findChild<QCheckBox *>(QStringLiteral("pwdsaved"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        password->setText(typed);
        pwdsaved->setChecked(remember);
        form.findChild<QPushButton *>(QStringLiteral("spSkinButton1"))->click();
        // On a refusal there is one error message, the form stays open, the old password stays and
        // PWDSaved stays false.
        if (!refusal.isEmpty()) {
            QCOMPARE(user.Texts(), QStringList{refusal});
            QCOMPARE(user.asked.front().kind, TMessageKind::Error);
            QVERIFY(form.isVisible());
            QCOMPARE(fixture.settings->Get_motdepasseserveur(), QStringLiteral("old"));
            QVERIFY(!fixture.settings->Get_PWDSaved());
            return;
        }
        QVERIFY(user.asked.empty());
        // A result of 1 is QDialog::Accepted.
        QCOMPARE(form.result(), 1);
        QCOMPARE(form.Password(), typed);
        // Password() returns what was typed either way, but the stored password changes only when
        // it is to be remembered.
        QCOMPARE(fixture.settings->Get_motdepasseserveur(), remember ? typed : QStringLiteral("old"));
        QCOMPARE(fixture.settings->Get_PWDSaved(), remember);
        // Showing it again starts empty and unticked.
        form.open();
        QVERIFY(password->text().isEmpty());
        QVERIFY(!pwdsaved->isChecked());
    }

    void startMinimised_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("minimised");
        QTest::newRow("-min") << QStringList{"explorer", "-min"} << true;
        QTest::newRow("no argument") << QStringList{"explorer"} << false;
        QTest::newRow("other argument") << QStringList{"explorer", "-MIN"} << false;
        // Only "-min", exactly as written and right after the program name, starts minimised.
        QTest::newRow("-min second") << QStringList{"explorer", "x", "-min"} << false;
    }

    void startMinimised()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, minimised);
        TShellFixture fixture;
        TFormSFTP window(fixture.Environment(), arguments);
        window.show();
        // Processing events lets the window's state change take effect before it is read.
        QCoreApplication::processEvents();
        QCOMPARE(window.isMinimized(), minimised);
        // The reduce item names the opposite move: "Agrandir" while minimised, "Réduire"
        // otherwise.
        QCOMPARE(ActionText(window, "reduir"), minimised ? QStringLiteral("Agrandir") : QStringLiteral("Réduire"));
    }

    void close_hidesAndNeverEnds()
    {
        TShellFixture fixture;
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        window.show();
        QCoreApplication::processEvents();
        // close() returns false: the window refuses to close and minimises instead; the reduce
        // item then brings it back, and nothing is saved.
        QVERIFY(!window.close());
        QVERIFY(window.isMinimized());
        QCOMPARE(ActionText(window, "reduir"), QStringLiteral("Agrandir"));
        window.Menus().reduce->trigger();
        QVERIFY(!window.isMinimized());
        QCOMPARE(ActionText(window, "reduir"), QStringLiteral("Réduire"));
        QCOMPARE(fixture.saves, 0);
    }

    // A switch while disconnected activates the chosen account and connects to it.
    void accountSwitch_whileDisconnectedConnects()
    {
        TShellFixture fixture;
        fixture.settings->Set_PWDSaved(true); // empty saved password: the test fails at once
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        window.show();
        auto *accounts = window.findChild<QComboBox *>(QStringLiteral("comptes"));
        QCOMPARE(accounts->count(), 2);
        QCOMPARE(accounts->currentIndex(), 0);
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand as a
        // user's choice would.
        accounts->setCurrentIndex(1);
        emit accounts->activated(1);
        // The switch sets account 1 active, saves the accounts once and activates once; the
        // connect that follows fails on the empty saved password.
        QCOMPARE(fixture.accounts->Get_Active(), 1);
        QCOMPARE(fixture.saves, 1);
        QCOMPARE(fixture.activations, 1);
        QCOMPARE(OpenBoxes(window), QStringList{QStringLiteral("Mot de passe invalide!")});
    }

    // A switch ends the connection, so the closed account list takes no wheel
    // notch, arrow or letter: it keeps showing the active account.
    void accountList_closedTakesNoWheelNorKey_data()
    {
        QTest::addColumn<int>("wheel"); // angle of a wheel notch; 0: the key instead
        QTest::addColumn<int>("key");
        QTest::newRow("wheel towards the user") << -120 << 0;
        QTest::newRow("arrow down") << 0 << int(Qt::Key_Down);
        QTest::newRow("page down") << 0 << int(Qt::Key_PageDown);
        QTest::newRow("end") << 0 << int(Qt::Key_End);
        QTest::newRow("first letter of the other account") << 0 << int(Qt::Key_S);
    }

    void accountList_closedTakesNoWheelNorKey()
    {
        QFETCH(int, wheel);
        QFETCH(int, key);
        TShellFixture fixture;
        fixture.settings->Set_PWDSaved(true); // a switch would try to connect and say so
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        window.show();
        auto *accounts = window.findChild<QComboBox *>(QStringLiteral("comptes"));
        accounts->setFocus();
        if (wheel != 0) {
            const QPointF centre = accounts->rect().center();
            // A notch of -120 on the vertical angle delta turns the wheel towards the user, sent
            // to the list's centre.
            QWheelEvent notch(centre, accounts->mapToGlobal(centre), QPoint(), QPoint(0, wheel), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(accounts, &notch);
        } else {
            QTest::keyClick(accounts, Qt::Key(key));
        }
        // Whatever the input, the list stays on account 0 and nothing is saved, activated or
        // shown.
        QCOMPARE(accounts->currentIndex(), 0);
        QCOMPARE(fixture.accounts->Get_Active(), 0);
        QCOMPARE(fixture.saves, 0);
        QCOMPARE(fixture.activations, 0);
        QVERIFY(OpenBoxes(window).isEmpty());
    }

    // The open list switches when it closes on a chosen item, and only then.
    void accountList_choiceInTheOpenListSwitches()
    {
        TShellFixture fixture;
        fixture.settings->Set_PWDSaved(true);
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        window.show();
        auto *accounts = window.findChild<QComboBox *>(QStringLiteral("comptes"));
        accounts->showPopup();
        // The pop-up shows asynchronously, so QTRY_VERIFY waits for its view; closing it without a
        // choice saves nothing.
        QTRY_VERIFY(accounts->view()->isVisible());
        accounts->hidePopup();
        QCOMPARE(fixture.saves, 0);

        accounts->showPopup();
        QTRY_VERIFY(accounts->view()->isVisible());
        // Down then Return in the open view chooses the second account, which switches once and
        // then fails to connect.
        QTest::keyClick(accounts->view(), Qt::Key_Down);
        QTest::keyClick(accounts->view(), Qt::Key_Return);
        QCOMPARE(accounts->currentIndex(), 1);
        QCOMPARE(fixture.accounts->Get_Active(), 1);
        QCOMPARE(fixture.saves, 1);
        QCOMPARE(fixture.activations, 1);
        QCOMPARE(OpenBoxes(window), QStringList{QStringLiteral("Mot de passe invalide!")});
    }

    void settingsCommand_whileDisconnectedLeavesTheWindowAlone()
    {
        TShellFixture fixture;
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        window.show();
        // Without a connection the settings command asks for no password and no session.
        window.Menus().settings->trigger();
        QVERIFY(!window.PasswordForm().isVisible());
        QCOMPARE(fixture.sessions, 0);
        QVERIFY(!window.Connected());
    }

    void protection_data()
    {
        QTest::addColumn<QString>("stored");
        // An invalid variant stands for a cancelled question.
        QTest::addColumn<QVariant>("typed"); // invalid: cancelled
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("passed");
        // With no stored password nobody is asked and the check passes; otherwise only the exact
        // text passes, so "Secret", an empty answer and a cancel all fail.
        QTest::newRow("none stored") << "" << QVariant() << false << true;
        QTest::newRow("right") << "secret" << QVariant(QStringLiteral("secret")) << true << true;
        QTest::newRow("wrong") << "secret" << QVariant(QStringLiteral("Secret")) << true << false;
        QTest::newRow("empty answer") << "secret" << QVariant(QString()) << true << false;
        QTest::newRow("cancelled") << "secret" << QVariant() << true << false;
    }

    void protection()
    {
        QFETCH(QString, stored);
        QFETCH(QVariant, typed);
        QFETCH(bool, asked);
        QFETCH(bool, passed);
        TShellFixture fixture;
        fixture.settings->Set_motdepasseglobal(stored);
        bool wasAsked = false;
        // The asker returns nullopt for a cancel, and the typed text otherwise.
        const bool result = ProtectionPassed(*fixture.settings, [&]() -> std::optional<QString> {
            wasAsked = true;
            if (!typed.isValid())
                return std::nullopt;
            return typed.toString();
        });
        QCOMPARE(wasAsked, asked);
        QCOMPARE(result, passed);
    }

    // Every image is drawn (no theme needed), shows something, and no two look alike.
    void menuImages_areDrawnAndDistinct()
    {
        // Nine images, each drawn at 16 by 16 pixels.
        const std::vector<TMenuImage> images = {TMenuImage::Restore,  TMenuImage::Reduce,       TMenuImage::About,
                                                TMenuImage::Connect,  TMenuImage::Quit,         TMenuImage::Disconnect,
                                                TMenuImage::Settings, TMenuImage::RestoreFiles, TMenuImage::Usb};
        std::vector<QImage> pictures;
        for (TMenuImage image : images) {
            const QImage picture = MenuImage(image).pixmap(16, 16).toImage();
            QCOMPARE(picture.size(), QSize(16, 16));
            bool anyOpaque = false;
            // Both loops stop at the first pixel whose alpha is above 128.
            for (int y = 0; y < picture.height() && !anyOpaque; ++y)
                for (int x = 0; x < picture.width() && !anyOpaque; ++x)
                    anyOpaque = qAlpha(picture.pixel(x, y)) > 128;
            QVERIFY2(anyOpaque, qPrintable(QString::number(static_cast<int>(image))));
            // Each picture is compared with every earlier one, so all nine are pairwise different.
            for (const QImage &earlier : pictures)
                QVERIFY(earlier != picture);
            pictures.push_back(picture);
        }
    }

    void quit_savesTheAccounts()
    {
        TShellFixture fixture;
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        // The notification's quit and the menu's quit each save the accounts once.
        window.Menus().notificationQuit->trigger();
        QCOMPARE(fixture.saves, 1);
        window.Menus().quit->trigger();
        QCOMPARE(fixture.saves, 2);
    }
};

QTEST_MAIN(ShellTest)
#include "shell_test.moc"
