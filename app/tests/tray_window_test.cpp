// The main window behind its notification icon: hiding with and without a
// notification area, the protection password on the way back, the dialogs
// left open standing above it again, the menu's commands, and the icon
// following the connection to the real sshd.
#include "shell_fixture.h"

#include "dialogs/apropos_form.h"
#include "dialogs/info_windows.h"
#include "dialogs/job_dialogs.h"
#include "dialogs/progress_form.h"
#include "options/add_user_dialog.h"
#include "options/options_dialog.h"
#include "shell/form_sftp.h"
#include "shell/icon_list.h"
#include "shell/tray_icon.h"

#include "test_peers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <unistd.h>

#include <initializer_list>

using namespace talvo;
using namespace talvo::testing_support;

namespace {

// Bounds only: every wait ends on the awaited signal.
constexpr int kSignalWaitMs = 60000;
const char *const kMinimisedLine = "The desktop has no notification area";

QString ReduceCaption(const TFormSFTP &window)
{
    return window.Menus().reduce->text();
}

QImage Picture(const QIcon &icon)
{
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Counts the log lines that contain a text while it lives.
class TLogCounter {
public:
    explicit TLogCounter(QString text) : text_(std::move(text))
    {
        current_ = this;
        previous_ = qInstallMessageHandler(&TLogCounter::Handle);
    }
    ~TLogCounter()
    {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    TLogCounter(const TLogCounter &) = delete;
    TLogCounter &operator=(const TLogCounter &) = delete;

    int Count() const { return count_; }

private:
    static void Handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message.contains(current_->text_))
            ++current_->count_;
        current_->previous_(type, context, message);
    }

    static inline TLogCounter *current_ = nullptr;
    QString text_;
    QtMessageHandler previous_ = nullptr;
    int count_ = 0;
};

// A window whose desktop has a notification area or not, shown as at start.
struct TTrayWindow {
    TTrayWindow(TShellFixture &fixture, bool area, QStringList arguments = {QStringLiteral("explorer")})
        : window(fixture.Environment(), std::move(arguments))
    {
        window.TrayIcon().SetAreaQuestion([area] { return area; });
        window.SetProtectionQuestion([this]() -> std::optional<QString> {
            ++asked;
            return answer;
        });
        window.show();
        QCoreApplication::processEvents(); // the start-up hiding
    }

    TFormSFTP window;
    std::optional<QString> answer;
    int asked = 0;
};

// Every way back to the hidden window meets the same answers to the
// protection password: the stored one, what is typed, and what follows.
void ProtectionAnswerRows()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("typed"); // invalid: cancelled
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("shown");
    QTest::newRow("none stored") << "" << QVariant() << 0 << true;
    QTest::newRow("right") << "secret" << QVariant(QStringLiteral("secret")) << 1 << true;
    QTest::newRow("wrong") << "secret" << QVariant(QStringLiteral("Secret")) << 1 << false;
    QTest::newRow("empty answer") << "secret" << QVariant(QString()) << 1 << false;
    QTest::newRow("cancelled") << "secret" << QVariant() << 1 << false;
}

// The windows shown by the program, in order (a restore by the desktop is
// not counted): the desktop reads a dialog's link to the window it stands
// above only as the dialog shows.
class TShowOrder : public QObject {
public:
    TShowOrder(std::initializer_list<QWidget *> windows)
    {
        for (QWidget *window : windows)
            window->installEventFilter(this);
    }
    QList<QObject *> shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous())
            shown << watched;
        return false;
    }
};

// The user drags the window there: the desktop moves it, and the place is
// not one the program gave.
void DragTo(QWidget &window, QPoint place)
{
    window.move(place);
    window.setAttribute(Qt::WA_Moved, false);
}

// The dialogs the window's commands leave open beside it.
enum class TOpenDialog { Settings, About, AddAccount };

QDialog &Open(TFormSFTP &window, TOpenDialog dialog)
{
    switch (dialog) {
    case TOpenDialog::Settings:
        window.Menus().settings->trigger();
        return window.OptionsDialog();
    case TOpenDialog::About:
        window.Menus().about->trigger();
        return window.InfoWindows().About();
    case TOpenDialog::AddAccount:
        window.AddAccountCommand();
        return window.AddUserDialog();
    }
    return window.OptionsDialog();
}

} // namespace

Q_DECLARE_METATYPE(TOpenDialog)

class TrayWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCOMPARE(QSystemTrayIcon::isSystemTrayAvailable(), false); }

    void trayIsTheWindowsOwn()
    {
        TShellFixture fixture;
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        TSxTrayIcon *tray = window.findChild<TSxTrayIcon *>(QStringLiteral("trayicon"));
        QCOMPARE(tray, &window.TrayIcon());
        QVERIFY(tray->Active());
        QCOMPARE(tray->PopupMenu(), window.Menus().notification);
        QCOMPARE(tray->PopupMenu()->objectName(), QStringLiteral("spSkinPopupMenu3"));
        QVERIFY(tray->Tip().isEmpty());
        QCOMPARE(Picture(tray->Icon()), Picture(window.windowIcon()));
        const auto *icons = window.findChild<TSxIconList *>(QStringLiteral("IconList"));
        QCOMPARE(icons, &window.IconList());
        QCOMPARE(icons->Count(), 2);
        QCOMPARE(icons->Size(), QSize(32, 32));
        // A dialog closed while the window hides must not end the program.
        QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
    }

    // No notification area: hiding minimises, so the task bar can bring the
    // window back, and the log says so once.
    void withoutArea_hidingMinimises()
    {
        TShellFixture fixture;
        TTrayWindow tray(fixture, false);
        TFormSFTP &window = tray.window;
        TLogCounter lines{QLatin1String(kMinimisedLine)};
        QVERIFY(!window.close());
        QVERIFY(window.isMinimized());
        QVERIFY(window.isVisible());
        QCOMPARE(ReduceCaption(window), QStringLiteral("Agrandir"));
        window.Menus().reduce->trigger();
        QVERIFY(!window.isMinimized());
        QCOMPARE(ReduceCaption(window), QStringLiteral("Réduire"));
        window.Menus().reduce->trigger();
        QVERIFY(window.isMinimized());
        QCOMPARE(lines.Count(), 1);
    }

    // Brought back from the task bar, the window asks the protection
    // password like every other way back; the notification menu follows.
    void withoutArea_restoredByTheDesktop_data()
    {
        ProtectionAnswerRows();
    }

    void withoutArea_restoredByTheDesktop()
    {
        QFETCH(QString, stored);
        QFETCH(QVariant, typed);
        QFETCH(int, asked);
        QFETCH(bool, shown);
        TShellFixture fixture;
        TTrayWindow tray(fixture, false);
        TFormSFTP &window = tray.window;
        fixture.settings->Set_motdepasseglobal(stored);
        if (typed.isValid())
            tray.answer = typed.toString();
        window.close();
        QVERIFY(window.isMinimized());
        window.setWindowState(Qt::WindowNoState);
        QCoreApplication::processEvents(); // the question waits for the event's end
        QCOMPARE(tray.asked, asked);
        QCOMPARE(window.isMinimized(), !shown);
        QCOMPARE(ReduceCaption(window), shown ? QStringLiteral("Réduire") : QStringLiteral("Agrandir"));
    }

    void withArea_hidingHides()
    {
        TShellFixture fixture;
        TTrayWindow tray(fixture, true);
        TFormSFTP &window = tray.window;
        TLogCounter lines{QLatin1String(kMinimisedLine)};
        QVERIFY(!window.close());
        QVERIFY(window.isHidden());
        QVERIFY(!window.isMinimized());
        QCOMPARE(ReduceCaption(window), QStringLiteral("Agrandir"));
        window.TrayIcon().Activate(QSystemTrayIcon::Trigger);
        QVERIFY(window.isVisible());
        QCOMPARE(ReduceCaption(window), QStringLiteral("Réduire"));
        QCOMPARE(lines.Count(), 0);
    }

    void withArea_startHidden_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("-min") << QStringList{"explorer", "-min"} << true;
        QTest::newRow("no argument") << QStringList{"explorer"} << false;
    }

    void withArea_startHidden()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, hidden);
        TShellFixture fixture;
        TTrayWindow tray(fixture, true, arguments);
        QCOMPARE(tray.window.isHidden(), hidden);
        QVERIFY(!tray.window.isMinimized());
    }

    // A stored protection password hides the window at start where there is
    // a notification area; without one the program asked it before the
    // window existed, so the window shows, and is not asked again.
    void protectionPassword_hidesAtStartOnlyWithAnArea_data()
    {
        QTest::addColumn<bool>("area");
        QTest::newRow("notification area") << true;
        QTest::newRow("no notification area") << false;
    }

    void protectionPassword_hidesAtStartOnlyWithAnArea()
    {
        QFETCH(bool, area);
        TShellFixture fixture;
        fixture.settings->Set_motdepasseglobal(QStringLiteral("secret"));
        TTrayWindow tray(fixture, area);
        QCOMPARE(tray.window.isHidden(), area);
        QVERIFY(!tray.window.isMinimized());
        QCOMPARE(tray.window.Shown(), !area);
        QCOMPARE(tray.asked, 0);
    }

    // A click on the icon shows the hidden window only past the protection
    // password; a shown window asks nothing.
    void click_asksTheProtectionPassword_data()
    {
        ProtectionAnswerRows();
    }

    void click_asksTheProtectionPassword()
    {
        QFETCH(QString, stored);
        QFETCH(QVariant, typed);
        QFETCH(int, asked);
        QFETCH(bool, shown);
        TShellFixture fixture;
        fixture.settings->Set_motdepasseglobal(stored);
        TTrayWindow tray(fixture, true, {QStringLiteral("explorer"), QStringLiteral("-min")});
        if (typed.isValid())
            tray.answer = typed.toString();
        QVERIFY(tray.window.isHidden());
        tray.window.TrayIcon().Activate(QSystemTrayIcon::Trigger);
        QCOMPARE(tray.asked, asked);
        QCOMPARE(tray.window.isVisible(), shown);
        QCOMPARE(ReduceCaption(tray.window), shown ? QStringLiteral("Réduire") : QStringLiteral("Agrandir"));
        tray.window.TrayIcon().Activate(QSystemTrayIcon::Trigger);
        QCOMPARE(tray.asked, shown ? asked : asked + 1);
    }

    void withArea_openDialogStandsAboveTheWindowShownAgain_data()
    {
        QTest::addColumn<TOpenDialog>("opened");
        QTest::addColumn<bool>("closeBox"); // or "Réduire", then "Agrandir"
        for (const auto &[name, opened] :
             {std::pair{"Paramètres", TOpenDialog::Settings}, std::pair{"A propos", TOpenDialog::About}}) {
            QTest::addRow("%s, close box and icon", name) << opened << true;
            QTest::addRow("%s, Réduire and Agrandir", name) << opened << false;
        }
    }

    // A dialog left open while the window hides behind its icon stands above
    // the window shown again, in front and active: the desktop dropped its
    // link to the hidden window, and a click on the window would cover it.
    void withArea_openDialogStandsAboveTheWindowShownAgain()
    {
        QFETCH(TOpenDialog, opened);
        QFETCH(bool, closeBox);
        TShellFixture fixture;
        TTrayWindow tray(fixture, true);
        TFormSFTP &window = tray.window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QDialog &dialog = Open(window, opened);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The user chose the second account in "Paramètres" and typed its
        // server: shown anew, the dialog still has them for "Enregistrer".
        auto *accounts = dialog.findChild<QComboBox *>(QStringLiteral("comptes"));
        auto *server = dialog.findChild<QLineEdit *>(QStringLiteral("ServeurEdit"));
        if (opened == TOpenDialog::Settings) {
            accounts->setCurrentIndex(1);
            emit accounts->activated(1);
            server->setText(QStringLiteral("typed.example"));
        }

        if (closeBox)
            window.close();
        else
            window.Menus().reduce->trigger();
        QVERIFY(window.isHidden());
        QVERIFY(dialog.isVisible());
        const TShowOrder order{&window, &dialog};
        if (closeBox)
            window.TrayIcon().Activate(QSystemTrayIcon::Trigger);
        else
            window.Menus().reduce->trigger();
        QVERIFY(window.isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), &dialog);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.windowHandle()->transientParent(), window.windowHandle());
        QCOMPARE(order.shown, (QList<QObject *>{&window, &dialog}));
        if (opened == TOpenDialog::Settings) {
            QCOMPARE(accounts->currentIndex(), 1);
            QCOMPARE(server->text(), QStringLiteral("typed.example"));
        }
    }

    void withArea_windowComesBackWhereItWasHidden_data()
    {
        QTest::addColumn<bool>("closeBox"); // or "Réduire", then "Agrandir"
        QTest::addColumn<bool>("nearBottom");
        QTest::addColumn<bool>("dialogOpen");
        for (const bool closeBox : {true, false}) {
            const char *way = closeBox ? "close box and icon" : "Réduire and Agrandir";
            QTest::addRow("%s", way) << closeBox << false << false;
            QTest::addRow("%s, near the bottom edge", way) << closeBox << true << false;
            QTest::addRow("%s, settings open", way) << closeBox << false << true;
        }
    }

    // Hidden behind its icon and shown again, the window is where the user
    // left it, at its size, whatever the frame around it.
    void withArea_windowComesBackWhereItWasHidden()
    {
        QFETCH(bool, closeBox);
        QFETCH(bool, nearBottom);
        QFETCH(bool, dialogOpen);
        TShellFixture fixture;
        TTrayWindow tray(fixture, true);
        TFormSFTP &window = tray.window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect screen = window.screen()->availableGeometry();
        DragTo(window, nearBottom ? QPoint(40, screen.bottom() - 60) : QPoint(57, 37));
        if (dialogOpen)
            window.Menus().settings->trigger();
        const QRect place = window.geometry();
        const QRect frame = window.frameGeometry();

        if (closeBox)
            window.close();
        else
            window.Menus().reduce->trigger();
        QVERIFY(window.isHidden());
        if (closeBox)
            window.TrayIcon().Activate(QSystemTrayIcon::Trigger);
        else
            window.Menus().reduce->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.geometry(), place);
        QCOMPARE(window.windowHandle()->geometry(), place);
        QCOMPARE(window.frameGeometry(), frame);
    }

    void minimisedDialog_comesBackWithTheWindowOnItsCommand_data()
    {
        QTest::addColumn<TOpenDialog>("opened");
        QTest::addColumn<QString>("item"); // of the notification menu; none: "Ajouter un compte"
        QTest::newRow("Paramètres") << TOpenDialog::Settings << "Options2";
        QTest::newRow("A propos") << TOpenDialog::About << "Aproposde1";
        QTest::newRow("Ajouter un compte") << TOpenDialog::AddAccount << "";
    }

    // The desktop minimised an open dialog and the main window with it: the
    // dialog's command brings both back, the dialog in front and active, as
    // no click can reach them otherwise.
    void minimisedDialog_comesBackWithTheWindowOnItsCommand()
    {
        QFETCH(TOpenDialog, opened);
        QFETCH(QString, item);
        TShellFixture fixture;
        TTrayWindow tray(fixture, true);
        TFormSFTP &window = tray.window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QDialog &dialog = Open(window, opened);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        for (QWidget *minimised : {static_cast<QWidget *>(&dialog), static_cast<QWidget *>(&window)}) {
            minimised->windowHandle()->showMinimized();
            QTRY_VERIFY(minimised->isMinimized());
        }

        if (item.isEmpty())
            window.AddAccountCommand();
        else
            window.findChild<QAction *>(item)->trigger();
        QTRY_COMPARE(QApplication::activeWindow(), &dialog);
        for (QWidget *restored : {static_cast<QWidget *>(&dialog), static_cast<QWidget *>(&window)}) {
            QVERIFY(restored->isVisible());
            QVERIFY(!restored->isMinimized());
            QVERIFY(!(restored->windowHandle()->windowStates() & Qt::WindowMinimized));
        }
        QCOMPARE(dialog.windowHandle()->transientParent(), window.windowHandle());
    }

    // The notification menu opens on a context click and its items are the
    // window's commands.
    void menu_runsTheWindowsCommands()
    {
        TShellFixture fixture;
        fixture.settings->Set_PWDSaved(true); // an empty saved password: the connect command says so at once
        TTrayWindow tray(fixture, true);
        TFormSFTP &window = tray.window;
        window.TrayIcon().Activate(QSystemTrayIcon::Context);
        QMenu *menu = window.Menus().notification;
        QVERIFY(menu->isVisible());
        menu->hide();

        window.findChild<QAction *>(QStringLiteral("N1"))->trigger();
        QCOMPARE(OpenBoxes(window), QStringList{QStringLiteral("Mot de passe invalide!")});
        window.findChild<QAction *>(QStringLiteral("reduir"))->trigger();
        QVERIFY(window.isHidden());
        window.findChild<QAction *>(QStringLiteral("reduir"))->trigger();
        QVERIFY(window.isVisible());
        window.findChild<QAction *>(QStringLiteral("Options2"))->trigger();
        QVERIFY(window.OptionsDialog().isVisible());
        window.findChild<QAction *>(QStringLiteral("Aproposde1"))->trigger();
        QVERIFY(window.InfoWindows().About().isVisible());
        window.findChild<QAction *>(QStringLiteral("Quitter3"))->trigger();
        QCOMPARE(fixture.saves, 1);
    }

    void connection_switchesTheIcon()
    {
        if (geteuid() != 0)
            QSKIP("the test sshd needs root");
        TTestPeers peers;
        TShellFixture fixture;
        const TTestServers &servers = peers.Servers();
        fixture.settings->Set_login(QString::fromStdString(servers.user));
        fixture.settings->Set_Port(servers.sftpPort);
        fixture.settings->Set_PWDSaved(true);
        fixture.settings->Set_motdepasseserveur(QString::fromStdString(servers.password));
        TTrayWindow tray(fixture, true);
        TFormSFTP &window = tray.window;
        QSignalSpy tested(&window, &TFormSFTP::ConnectionTestEnded);
        QSignalSpy listed(&window, &TFormSFTP::ListingShown);
        window.Menus().notificationConnect->trigger();
        QVERIFY(tested.wait(kSignalWaitMs));
        QVERIFY(window.Connected());
        QCOMPARE(Picture(window.TrayIcon().Icon()), Picture(window.IconList().GetIcon(1)));
        QCOMPARE(window.Menus().notificationConnect->text(), QStringLiteral("Déconnecter"));

        // A running job's progress window follows the window's hiding.
        QVERIFY(listed.wait(kSignalWaitMs));
        window.StartProgressJob(TJobRequest{jobList, {}, {}, {}}, std::nullopt);
        QWidget &progress = window.JobDialogs().Progress();
        QVERIFY(progress.isVisible());
        window.close();
        QVERIFY(!progress.isVisible());
        const TShowOrder order{&window, &progress};
        window.TrayIcon().Activate(QSystemTrayIcon::Trigger);
        QVERIFY(progress.isVisible());
        QCOMPARE(order.shown, (QList<QObject *>{&window, &progress}));
        // Shown again while connected, the window still says so.
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("spSkinButton1"))->text(),
                 QStringLiteral("Déconnexion"));
        QCOMPARE(window.Menus().notificationConnect->text(), QStringLiteral("Déconnecter"));

        QSignalSpy ended(&window, &TFormSFTP::WorkerEnded);
        window.Menus().notificationConnect->trigger();
        QCOMPARE(Picture(window.TrayIcon().Icon()), Picture(window.IconList().GetIcon(0)));
        QCOMPARE(window.Menus().notificationConnect->text(), QStringLiteral("Connecter"));
        QVERIFY(ended.wait(kSignalWaitMs));
    }
};

QTEST_MAIN(TrayWindowTest)
#include "tray_window_test.moc"
