// The worker's calls as the main window shows them, on a real connection to
// the sshd test peer with a stand-in restore job: the progress text becomes
// the progress window's caption and the file count follows it, a question
// of a job the user stopped is not left open once the job ended, and a
// window of the job left minimised comes back normal at the next job.
#include "restore_window_driver.h"

#include "dialogs/conf_suppr_form.h"
#include "dialogs/erreur_pin_dlg.h"
#include "dialogs/job_dialogs.h"
#include "dialogs/new_pin_form.h"
#include "dialogs/progress_form.h"

#include "catalogue/catalogue_format.h"
#include "catalogue/global_messages.h"

#include <QAbstractButton>
#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <optional>

using namespace talvo;
using namespace talvo::testing_support;

namespace {

// The questions a job asks the user.
enum class TQuestion { PinError, NewPin, Overwrite };

void Ask(TJobContext &job, TQuestion question)
{
    switch (question) {
    case TQuestion::PinError:
        job.ShowPinError();
        break;
    case TQuestion::NewPin:
        job.AskNewPin(QStringLiteral("Nouveau code PIN"));
        break;
    case TQuestion::Overwrite:
        job.ConfirmOverwrite(QStringLiteral("/tmp/lettre.txt"));
        break;
    }
}

QDialog &Dialog(TFormSFTP &window, TQuestion question)
{
    TJobDialogs &dialogs = window.JobDialogs();
    switch (question) {
    case TQuestion::PinError:
        return dialogs.PinError();
    case TQuestion::NewPin:
        return dialogs.NewPin();
    case TQuestion::Overwrite:
        return dialogs.Overwrite();
    }
    return dialogs.PinError();
}

// Counts the times a widget was shown.
class TShowCounter : public QObject {
public:
    explicit TShowCounter(QWidget &watched) { watched.installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shown;
        return false;
    }
};

} // namespace

Q_DECLARE_METATYPE(std::optional<TQuestion>)

class JobCallsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        peers_ = TShellFixture::StartServers();
        if (!peers_)
            QSKIP("the test sshd needs root");
    }

    void cleanupTestCase() { peers_.reset(); }

    void init()
    {
        UpdateStrings(Language::Francais);
        fixture_ = std::make_unique<TShellFixture>();
        fixture_->UseServer(peers_->Servers());
        TShellEnvironment environment = fixture_->Environment();
        // Set on this thread before the job is posted, read by the worker after.
        environment.jobs.Restore = [this](TJobContext &job, const QString &) { return job_(job); };
        window_ = std::make_unique<TFormSFTP>(environment, QStringList{QStringLiteral("explorer")});
        window_->show();
        QVERIFY(Connect(*window_));
        SelectRows(*window_, {}, Messages()->strsPartage);
        PickFolder(*window_, std::filesystem::path(destination_.path().toStdString()));
    }

    void cleanup()
    {
        window_.reset();
        fixture_.reset();
    }

    // Each new progress text makes the caption; the file count replaces what
    // follows its first "-", and the next text replaces the count.
    void progressText_becomesTheCaptionAndTheFileCountFollowsIt()
    {
        const QString first = QStringLiteral("512 ko/1 Mo (256 ko/s) - Restantes: 0mn2s");
        const QString second = QStringLiteral("1 Mo/1 Mo (512 ko/s) - Restantes: 0mn0s");
        job_ = [&](TJobContext &job) {
            job.Window.ShowProgress(TProgressView{40, first});
            job.Window.ShowFileCount(2, 5);
            job.Window.ShowProgress(TProgressView{50, std::nullopt}); // the gauge only
            job.Window.ShowProgress(TProgressView{100, second});
            return 0;
        };
        QStringList captions;
        TFormProgressSFTP &progress = window_->JobDialogs().Progress();
        connect(&progress, &QWidget::windowTitleChanged, this,
                [&](const QString &title) { captions << title; });

        QSignalSpy shown(window_.get(), &TFormSFTP::ListingShown);
        window_->findChild<QAction *>(QStringLiteral("Rcuprer1"))->trigger();
        QVERIFY(shown.wait(kWindowWaitMs));
        const QString base = Messages()->strsBaseCaption + QStringLiteral(": ");
        const QString count = FormatCatalogueText(Messages()->strsNbFileUpdated, {"2", "5"});
        QCOMPARE(count, QStringLiteral("Fichier: 2 / 5"));
        QCOMPARE(captions,
                 (QStringList{base + first, base + QStringLiteral("512 ko/1 Mo (256 ko/s) - ") + count,
                              base + second}));
    }

    // A question asked after the user's stop is never shown; one open when
    // the stop comes is closed when the job ends. Its answer would reach no one.
    void questionOfAStoppedJob_isNotLeftOpen_data()
    {
        QTest::addColumn<int>("question");
        QTest::addColumn<bool>("askedAfterTheStop");
        for (const auto &[name, question] :
             {std::pair{"wrong PIN", TQuestion::PinError}, std::pair{"new PIN", TQuestion::NewPin},
              std::pair{"overwrite", TQuestion::Overwrite}}) {
            QTest::addRow("%s, asked after the stop", name) << int(question) << true;
            QTest::addRow("%s, open when the stop comes", name) << int(question) << false;
        }
    }

    void questionOfAStoppedJob_isNotLeftOpen()
    {
        QFETCH(int, question);
        QFETCH(bool, askedAfterTheStop);
        const auto asked = TQuestion(question);
        job_ = [asked, askedAfterTheStop](TJobContext &job) {
            if (askedAfterTheStop)
                job.RequestStop(); // as "Annuler" does while a decode runs on
            Ask(job, asked);
            return 0;
        };
        QDialog &dialog = Dialog(*window_, asked);
        TShowCounter counter(dialog);

        QSignalSpy shown(window_.get(), &TFormSFTP::ListingShown);
        window_->findChild<QAction *>(QStringLiteral("Rcuprer1"))->trigger();
        if (!askedAfterTheStop) {
            QTRY_VERIFY(dialog.isVisible());
            TFormProgressSFTP &progress = window_->JobDialogs().Progress();
            progress.findChild<QAbstractButton *>(QStringLiteral("spSkinButton1"))->click();
        }
        QVERIFY(shown.wait(kWindowWaitMs));
        QCoreApplication::processEvents();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(counter.shown, askedAfterTheStop ? 0 : 1);
        QVERIFY(window_->Connected());
    }

    void minimisedWindow_hiddenByTheJobsEnd_showsNormalAtTheNextJob_data()
    {
        QTest::addColumn<std::optional<TQuestion>>("question"); // none: the progress window
        QTest::newRow("progress window") << std::optional<TQuestion>();
        QTest::newRow("wrong PIN") << std::optional{TQuestion::PinError};
        QTest::newRow("new PIN") << std::optional{TQuestion::NewPin};
        QTest::newRow("overwrite") << std::optional{TQuestion::Overwrite};
    }

    // The user minimises a window of the job and the job ends meanwhile (a
    // question closed unanswered by the user's stop): the next job shows it
    // in its normal state, as shown minimised the desktop would take the
    // program's windows down with it.
    void minimisedWindow_hiddenByTheJobsEnd_showsNormalAtTheNextJob()
    {
        QFETCH(std::optional<TQuestion>, question);
        job_ = [question](TJobContext &job) {
            if (question)
                Ask(job, *question);
            return 0;
        };
        TFormProgressSFTP &progress = window_->JobDialogs().Progress();
        QDialog &watched = question ? Dialog(*window_, *question) : progress;
        QSignalSpy shown(window_.get(), &TFormSFTP::ListingShown);
        for (const bool first : {true, false}) {
            SelectRows(*window_, {}, Messages()->strsPartage);
            window_->findChild<QAction *>(QStringLiteral("Rcuprer1"))->trigger();
            QTRY_VERIFY(watched.isVisible());
            if (first) {
                watched.setWindowState(watched.windowState() | Qt::WindowMinimized);
            } else {
                QVERIFY(!watched.isMinimized());
                QVERIFY(!(watched.windowHandle()->windowStates() & Qt::WindowMinimized));
            }
            if (question)
                progress.findChild<QAbstractButton *>(QStringLiteral("spSkinButton1"))->click();
            QVERIFY(shown.wait(kWindowWaitMs));
            QVERIFY(!watched.isVisible());
        }
    }

private:
    std::unique_ptr<TTestPeers> peers_;
    std::unique_ptr<TShellFixture> fixture_;
    std::unique_ptr<TFormSFTP> window_;
    QTemporaryDir destination_;
    std::function<int(TJobContext &)> job_;
};

QTEST_MAIN(JobCallsWindowTest)
#include "job_calls_window_test.moc"
