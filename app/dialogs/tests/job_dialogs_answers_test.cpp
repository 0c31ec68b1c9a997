// The main window's job dialogs hand each answer to the worker's slot of the
// question being asked, and the progress window stops the linked job only.
#include "dialogs/conf_suppr_form.h"
#include "dialogs/erreur_pin_dlg.h"
#include "dialogs/job_dialogs.h"
#include "dialogs/new_pin_form.h"
#include "dialogs/progress_form.h"

#include "catalogue/global_messages.h"
#include "jobs/job_control.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace talvo;

// Registers TOverwriteAnswer so that it can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(TOverwriteAnswer)

namespace {

// Finds a push button by object name anywhere under the dialog and left-clicks it. A missing name
// stops the whole run through qFatal instead of using a null pointer.
void Click(QWidget &dialog, const char *button)
{
    auto *child = dialog.findChild<QPushButton *>(QLatin1String(button));
    if (!child)
        qFatal("no button %s", button);
    QTest::mouseClick(child, Qt::LeftButton);
}

} // namespace

class JobDialogsAnswersTest : public QObject {
    Q_OBJECT
private slots:
    // initTestCase runs once before every test function, so the whole run uses the French strings.
    void initTestCase() { UpdateStrings(Language::Francais); }

    void overwriteAnswerReachesTheSlot_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<TOverwriteAnswer>("answer");
        QTest::newRow("yes to all") << "ouiTous" << TOverwriteAnswer::OuiPourTous;
        QTest::newRow("no") << "non" << TOverwriteAnswer::Non;
        QTest::newRow("cancel") << "annuler" << TOverwriteAnswer::Annuler;
    }
    void overwriteAnswerReachesTheSlot()
    {
        QFETCH(QString, button);
        QFETCH(TOverwriteAnswer, answer);
        QWidget owner;
        TJobDialogs dialogs(owner);
        TJobControl control;
        // NewSlot gives a slot that the dialogs fill with the answer. Await returns that answer,
        // or nullopt once a stop has been requested, as the tests below show.
        auto slot = control.NewSlot<TOverwriteAnswer>();
        dialogs.ConfirmOverwrite(QStringLiteral("/r/x.doc"), slot);
        QVERIFY(dialogs.Overwrite().isVisible());
        Click(dialogs.Overwrite(), qPrintable(button));
        // std::optional(answer) deduces optional<TOverwriteAnswer>, so the compare is between two
        // values of the same type.
        QCOMPARE(control.Await(*slot), std::optional(answer));
    }

    void onlyTheLatestQuestionGetsTheAnswer()
    {
        QWidget owner;
        TJobDialogs dialogs(owner);
        TJobControl control;
        auto dropped = control.NewSlot<TOverwriteAnswer>();
        auto latest = control.NewSlot<TOverwriteAnswer>();
        dialogs.ConfirmOverwrite(QStringLiteral("/r/a"), dropped);
        // The second question reuses the same overwrite dialog and replaces the first one's slot.
        dialogs.ConfirmOverwrite(QStringLiteral("/r/b"), latest);
        Click(dialogs.Overwrite(), "oui");
        QCOMPARE(control.Await(*latest), std::optional(TOverwriteAnswer::Oui));
        // The replaced slot never gets an answer; only after RequestStop does Await on it give
        // nullopt.
        control.RequestStop();
        QCOMPARE(control.Await(*dropped), std::nullopt);
    }

    void pinErrorResultReachesTheSlot()
    {
        QWidget owner;
        TJobDialogs dialogs(owner);
        TJobControl control;
        auto slot = control.NewSlot<int>();
        dialogs.ShowPinError(slot);
        Click(dialogs.PinError(), "spSkinButtonPasser");
        // The skip-file button fills the int slot with pinSkipFile.
        QCOMPARE(control.Await(*slot), std::optional(int(pinSkipFile)));
    }

    void newPinReachesTheSlotAndCancelGivesNone()
    {
        QWidget owner;
        TJobDialogs dialogs(owner);
        TJobControl control;
        auto typed = control.NewSlot<QString>();
        dialogs.AskNewPin(QStringLiteral("Mauvais code"), typed);
        QTest::keyClicks(dialogs.NewPin().findChild<QLineEdit *>(QStringLiteral("PinEdit")), "1234");
        Click(dialogs.NewPin(), "OKButton");
        QCOMPARE(control.Await(*typed), std::optional(QStringLiteral("1234")));

        auto cancelled = control.NewSlot<QString>();
        dialogs.AskNewPin(QStringLiteral("Mauvais code"), cancelled);
        Click(dialogs.NewPin(), "CancelButton");
        // Cancel answers the slot with an empty string, not with nullopt: the question is
        // answered, but with no PIN.
        QCOMPARE(control.Await(*cancelled), std::optional(QString()));
    }

    // The worker gave a question up (the user's stop) before it arrived: not
    // shown. One still open when the job ends: closed, answering nothing.
    void questionsNoJobWaitsFor_areNotLeftOpen()
    {
        QWidget owner;
        TJobDialogs dialogs(owner);
        TJobControl control;
        auto overwrite = control.NewSlot<TOverwriteAnswer>();
        auto pinError = control.NewSlot<int>();
        auto newPin = control.NewSlot<QString>();
        // The stop comes before any question is asked, so all three slots resolve to nullopt and
        // none of the dialogs may show.
        control.RequestStop();
        QCOMPARE(control.Await(*overwrite), std::nullopt);
        QCOMPARE(control.Await(*pinError), std::nullopt);
        QCOMPARE(control.Await(*newPin), std::nullopt);
        dialogs.ConfirmOverwrite(QStringLiteral("/r/a"), overwrite);
        dialogs.ShowPinError(pinError);
        dialogs.AskNewPin(QStringLiteral("Mauvais code"), newPin);
        for (QWidget *question :
             std::initializer_list<QWidget *>{&dialogs.Overwrite(), &dialogs.PinError(), &dialogs.NewPin()})
            QVERIFY2(!question->isVisible(), question->metaObject()->className());

        // ForgetStop clears the stop so that the next slot waits for a real answer again.
        control.ForgetStop();
        auto open = control.NewSlot<TOverwriteAnswer>();
        dialogs.ConfirmOverwrite(QStringLiteral("/r/b"), open);
        QVERIFY(dialogs.Overwrite().isVisible());
        // CloseProgress also closes an overwrite question that is still open, without answering it
        // and without requesting a stop.
        dialogs.CloseProgress();
        QVERIFY(!dialogs.Overwrite().isVisible());
        QVERIFY(!control.StopRequested());
        control.RequestStop();
        // The closed question left its slot empty; only the stop makes Await give nullopt.
        QCOMPARE(control.Await(*open), std::nullopt);
    }

    void progressStopsOnlyTheLinkedJob()
    {
        QWidget owner;
        TJobDialogs dialogs(owner);
        int stops = 0;
        // A line left over from an earlier job, added before the window is linked.
        dialogs.Progress().AddLine(QStringLiteral("old job"));
        // OpenProgress links the stop callback and sets the given caption.
        dialogs.OpenProgress([&stops] { ++stops; }, QStringLiteral("Restauration"));
        QVERIFY(dialogs.Progress().isVisible());
        QCOMPARE(dialogs.Progress().windowTitle(), QStringLiteral("Restauration"));
        Click(dialogs.Progress(), "spSkinButton1");
        QCOMPARE(stops, 1);

        // CloseProgress hides the window and unlinks it, so later clicks reach no job.
        dialogs.CloseProgress();
        QVERIFY(!dialogs.Progress().isVisible());
        dialogs.Progress().show(); // unlinked: a click reaches no job
        Click(dialogs.Progress(), "spSkinButton1");
        QCOMPARE(stops, 1);

        // A job without a caption of its own keeps the previous one.
        dialogs.OpenProgress([] {}, std::nullopt);
        // Passing nullopt leaves the caption exactly as the previous OpenProgress set it.
        QCOMPARE(dialogs.Progress().windowTitle(), QStringLiteral("Restauration"));
    }

    void fileCountUsesTheCatalogueText()
    {
        QWidget owner;
        TJobDialogs dialogs(owner);
        dialogs.Progress().setWindowTitle(QStringLiteral("Restauration - dossier"));
        // 2 and 7 become "Fichier: 2 / 7", with the word taken from the French catalogue. It
        // replaces what follows "- " in "Restauration - dossier".
        dialogs.ShowFileCount(2, 7);
        QCOMPARE(dialogs.Progress().windowTitle(), QStringLiteral("Restauration - Fichier: 2 / 7"));
    }
};

QTEST_MAIN(JobDialogsAnswersTest)
#include "job_dialogs_answers_test.moc"
