// The windows the main window opens again and again, each minimised by the
// desktop and hidden by the program meanwhile (a test or a job that ended,
// a dialog closed): the next opening shows it normal, with the same
// modality, flags, transient parent and size, and no native window of it
// that holds the minimised state is told to leave it while hidden. On X
// that maps it at once, before the desktop has read its states (modal, on
// top): scripts/window-states-check.sh checks those on a real desktop.
#include "shell_fixture.h"

#include "dialogs/apropos_form.h"
#include "dialogs/conf_suppr_form.h"
#include "dialogs/en_cours_form.h"
#include "dialogs/erreur_pin_dlg.h"
#include "dialogs/filter_dates_form.h"
#include "dialogs/info_windows.h"
#include "dialogs/job_dialogs.h"
#include "dialogs/log_form.h"
#include "dialogs/new_pin_form.h"
#include "dialogs/progress_form.h"
#include "options/add_user_dialog.h"
#include "options/options_dialog.h"
#include "shell/form_sftp.h"
#include "shell/password_form.h"

#include <QPlatformSurfaceEvent>
#include <QTest>
#include <QWindow>

using namespace talvo;
using namespace talvo::testing_support;

namespace {

enum class TReopened {
    Waiting,
    Log,
    About,
    Progress,
    Overwrite,
    PinError,
    NewPin,
    Password,
    DateFilter,
    Settings,
    AddAccount
};

// Opens the window as the program does, and returns it.
QDialog &Open(TFormSFTP &window, TReopened which)
{
    switch (which) {
    case TReopened::Waiting:
        window.InfoWindows().Waiting().StartWaiting(window, window, [] {});
        return window.InfoWindows().Waiting();
    case TReopened::Log:
        window.InfoWindows().Log().ShowLog(window);
        return window.InfoWindows().Log();
    case TReopened::About:
        window.AboutCommand();
        return window.InfoWindows().About();
    case TReopened::Progress:
        window.JobDialogs().OpenProgress([] {}, std::nullopt);
        return window.JobDialogs().Progress();
    case TReopened::Overwrite:
        window.JobDialogs().Overwrite().show();
        return window.JobDialogs().Overwrite();
    case TReopened::PinError:
        window.JobDialogs().PinError().show();
        return window.JobDialogs().PinError();
    case TReopened::NewPin:
        window.JobDialogs().NewPin().show();
        return window.JobDialogs().NewPin();
    case TReopened::Password:
        window.PasswordForm().open();
        return window.PasswordForm();
    case TReopened::DateFilter:
        window.FilterDates().open();
        return window.FilterDates();
    case TReopened::Settings:
        window.SettingsCommand();
        return window.OptionsDialog();
    case TReopened::AddAccount:
        window.AddAccountCommand();
        return window.AddUserDialog();
    }
    Q_UNREACHABLE();
}

// What the desktop reads of a window as it maps it; the place is the
// desktop's choice, checked on a real one.
struct TWindowStates {
    explicit TWindowStates(const QDialog &dialog)
        : modality(dialog.windowHandle()->modality()), flags(dialog.windowHandle()->flags()),
          transientParent(dialog.windowHandle()->transientParent()), size(dialog.size())
    {
    }
    bool operator==(const TWindowStates &) const = default;

    Qt::WindowModality modality;
    Qt::WindowFlags flags;
    const QWindow *transientParent;
    QSize size;
};

char *toString(const TWindowStates &states)
{
    return QTest::toString(QStringLiteral("modality %1, flags %2, transient parent %3, size %4x%5")
                               .arg(int(states.modality))
                               .arg(states.flags.toInt(), 0, 16)
                               .arg(states.transientParent ? states.transientParent->title() : QStringLiteral("none"))
                               .arg(states.size.width())
                               .arg(states.size.height()));
}

// Follows a window's native windows as X keeps them: each holds the
// minimised state it was made with or was last told, and one told to leave
// it while not shown is mapped at once, before the desktop has read the
// window's other states. Counts those early maps.
class TEarlyMaps : public QObject {
public:
    explicit TEarlyMaps(QWindow &window) : window_(window)
    {
        window.installEventFilter(this);
        connect(&window, &QWindow::windowStateChanged, this, &TEarlyMaps::StateTold);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
            minimised_ = window_.windowStates().testFlag(Qt::WindowMinimized);
        return false;
    }

private:
    void StateTold(Qt::WindowState state)
    {
        if (!window_.handle())
            return; // only stored, for the next native window
        const bool minimised = state == Qt::WindowMinimized;
        if (minimised_ && !minimised && !window_.isVisible())
            ++count;
        minimised_ = minimised;
    }

    QWindow &window_;
    bool minimised_ = false;
};

} // namespace

Q_DECLARE_METATYPE(TReopened)

class ReopenedWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void minimisedThenHidden_opensNormalWithItsStates_data()
    {
        QTest::addColumn<TReopened>("which");
        QTest::addColumn<bool>("done"); // or hide()
        const std::pair<const char *, TReopened> windows[] = {
            {"waiting", TReopened::Waiting},       {"log", TReopened::Log},
            {"about", TReopened::About},           {"progress", TReopened::Progress},
            {"overwrite", TReopened::Overwrite},   {"wrong PIN", TReopened::PinError},
            {"new PIN", TReopened::NewPin},        {"password", TReopened::Password},
            {"date filter", TReopened::DateFilter}, {"settings", TReopened::Settings},
            {"add account", TReopened::AddAccount}};
        for (const auto &[name, which] : windows) {
            QTest::addRow("%s, done()", name) << which << true;
            QTest::addRow("%s, hide()", name) << which << false;
        }
    }

    void minimisedThenHidden_opensNormalWithItsStates()
    {
        QFETCH(TReopened, which);
        QFETCH(bool, done);
        TShellFixture fixture;
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // An opening after one left normal: the reference.
        QDialog &dialog = Open(window, which);
        dialog.done(0);
        Open(window, which);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const TWindowStates opened(dialog);
        const TEarlyMaps earlyMaps(*dialog.windowHandle());

        dialog.windowHandle()->showMinimized(); // as the desktop does
        QTRY_VERIFY(dialog.isMinimized());
        if (done)
            dialog.done(0);
        else
            dialog.hide();
        QVERIFY(dialog.isHidden());

        QCOMPARE(&Open(window, which), &dialog);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!dialog.isMinimized());
        QVERIFY(!(dialog.windowHandle()->windowStates() & Qt::WindowMinimized));
        QCOMPARE(TWindowStates(dialog), opened);
        QCOMPARE(earlyMaps.count, 0);
        dialog.done(0);
    }
};

QTEST_MAIN(ReopenedWindowsTest)
#include "reopened_windows_test.moc"
