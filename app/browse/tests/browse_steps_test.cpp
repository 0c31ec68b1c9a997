// The pending-step machine: one step per completion, the next job, the
// end-of-task message, and the navigation that starts jobs only when idle.

#include "browse/browse_steps.h"

#include <QTest>

using namespace talvo;

namespace {

// The directory every completion built by Done reports; the step machine is checked here apart
// from any listing.
const QString kCurrentDir = QStringLiteral("/votrecompte/x");
const std::vector<TElSftpFileInfo> kNoEntries;

// A brace list such as {error, stopped, false} fills these three flags in declaration order, so
// its first value is the error and its second the stop.
struct TDoneFlags {
    bool ErrorReported = false;
    bool Stopped = false;
    bool TreeAlreadyUpdated = false;
};

// The job code is always jobNone here, so in these tests the outcome comes only from the pending
// step set by JobStarted and from these flags.
TJobDone Done(TDoneFlags flags = {})
{
    return TJobDone{jobNone,     flags.ErrorReported, flags.Stopped, {},
                    kCurrentDir, kNoEntries,          "votrecompte", flags.TreeAlreadyUpdated};
}

// Size -1 makes IsFolder true and the entry is marked as a directory; setting a positive Size on
// the result turns it into a version row, as opensRows_data does.
TSmall Folder(const char *name)
{
    TElSftpFileInfo entry;
    entry.Name = name;
    entry.Attributes.Directory = true;
    return TSmall{QString::fromUtf8(name), 0, -1, entry, smallPlain};
}

} // namespace

// Lets TSmall be a QTest data column, which opensRows_data needs for its row argument.
Q_DECLARE_METATYPE(talvo::TSmall)

class BrowseStepsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the step before one completion, its flags, the job that should follow with
    // its argument, the step after, and the two outcome flags. For example "deleted" moves from
    // step 4 to step 2 with a list job and arms the end message, while "delete failed" and
    // "restore stopped" still list again but arm nothing. "unknown step" 6 starts no job and keeps
    // step 6.
    void movesOneStepPerCompletion_data()
    {
        QTest::addColumn<int>("stepBefore");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<bool>("error");
        QTest::addColumn<int>("nextJob"); // jobNone: no job
        QTest::addColumn<QString>("nextArg");
        QTest::addColumn<int>("stepAfter");
        QTest::addColumn<bool>("showListing");
        QTest::addColumn<bool>("armEndMessage");
        QTest::newRow("idle") << 0 << false << false << int(jobNone) << "" << 0 << false << false;
        QTest::newRow("connected: back to the folder")
            << 1 << false << false << int(jobChangeDir) << "votrecompte" << 3 << false << false;
        QTest::newRow("listing shown") << 2 << false << false << int(jobNone) << "" << 0 << true << false;
        QTest::newRow("folder changed") << 3 << false << false << int(jobList) << "" << 2 << false << false;
        QTest::newRow("deleted") << 4 << false << false << int(jobList) << "" << 2 << false << true;
        QTest::newRow("restored") << 5 << false << false << int(jobList) << "" << 2 << false << true;
        QTest::newRow("uploaded") << 7 << false << false << int(jobList) << "" << 2 << false << true;
        QTest::newRow("restore stopped") << 5 << true << false << int(jobList) << "" << 2 << false << false;
        QTest::newRow("delete failed") << 4 << false << true << int(jobList) << "" << 2 << false << false;
        QTest::newRow("unknown step") << 6 << false << false << int(jobNone) << "" << 6 << false << false;
    }
    // ListingShown is called only when the outcome asks for the listing, as the window would; that
    // call is what takes the "listing shown" row from step 2 back to 0.
    void movesOneStepPerCompletion()
    {
        QFETCH(int, stepBefore);
        QFETCH(bool, stopped);
        QFETCH(bool, error);
        QFETCH(int, nextJob);
        QFETCH(QString, nextArg);
        QFETCH(int, stepAfter);
        QFETCH(bool, showListing);
        QFETCH(bool, armEndMessage);
        TBrowseSteps steps;
        steps.JobStarted(stepBefore);
        const TStepOutcome outcome = steps.JobDone(Done({error, stopped, false}));
        if (showListing)
            steps.ListingShown();
        QCOMPARE(outcome.Next ? outcome.Next->Code : int(jobNone), nextJob);
        QCOMPARE(outcome.Next ? outcome.Next->Arg : QString(), nextArg);
        QCOMPARE(steps.PendingStep(), stepAfter);
        QCOMPARE(outcome.ShowListing, showListing);
        QCOMPARE(outcome.ArmEndMessage, armEndMessage);
    }

    // Four completions from the connected step: change back to the folder, then list, then show
    // the listing and go idle with no job; the fourth, while idle, starts nothing.
    void connectsThroughToTheListing()
    {
        TBrowseSteps steps;
        steps.JobStarted(stepConnected);
        QList<int> jobs;
        for (int call = 0; call < 4; ++call) {
            const TStepOutcome outcome = steps.JobDone(Done());
            if (outcome.ShowListing)
                steps.ListingShown();
            jobs << (outcome.Next ? outcome.Next->Code : int(jobNone));
        }
        QCOMPARE(jobs, (QList<int>{jobChangeDir, jobList, jobNone, jobNone}));
        QCOMPARE(steps.PendingStep(), int(stepIdle));
    }

    // The flag set by a job that already updated the tree survives the next listing completion and
    // is cleared only by ListingShown, so exactly that one listing skips the tree.
    void treeUpdatedByAJobSkipsOneListing()
    {
        TBrowseSteps steps;
        steps.JobStarted(stepDeleted);
        steps.JobDone(Done({false, false, true}));
        QVERIFY(steps.TreeAlreadyUpdated());
        QVERIFY(steps.JobDone(Done()).ShowListing);
        QVERIFY(steps.TreeAlreadyUpdated()); // still set while that listing is shown
        steps.ListingShown();
        QVERIFY(!steps.TreeAlreadyUpdated());
    }

    // The depth starts at 1 from OpenNode. A folder row opens its relative name and goes one level
    // down, the parent row opens ".." and goes up to 0, and a version row, a busy machine or a
    // lost connection start nothing and keep the depth.
    void opensRows_data()
    {
        QTest::addColumn<TSmall>("row");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("stepBefore");
        QTest::addColumn<QString>("arg"); // empty: nothing starts
        QTest::addColumn<int>("depthAfter");
        TSmall parent;
        parent.Kind = smallParentRow;
        TSmall version = Folder("rapport.doc");
        version.Size = 12;
        QTest::newRow("a folder") << Folder("Travail") << true << 0 << "Travail" << 2;
        QTest::newRow("the parent row") << parent << true << 0 << ".." << 0;
        QTest::newRow("a version") << version << true << 0 << "" << 1;
        QTest::newRow("while a job runs") << Folder("Travail") << true << 3 << "" << 1;
        QTest::newRow("disconnected") << Folder("Travail") << false << 0 << "" << 1;
    }
    void opensRows()
    {
        QFETCH(TSmall, row);
        QFETCH(bool, connected);
        QFETCH(int, stepBefore);
        QFETCH(QString, arg);
        QFETCH(int, depthAfter);
        TBrowseSteps steps;
        // Sets a depth of 1 before the row is opened; JobStarted then puts the machine at the step
        // each row needs.
        steps.OpenNode("/votrecompte/a", 1, true); // one level below the root
        steps.JobStarted(stepBefore);
        const std::optional<TJobRequest> request = steps.OpenRow(row, connected);
        QCOMPARE(request.has_value(), !arg.isEmpty());
        if (request) {
            QCOMPARE(request->Code, int(jobChangeDir));
            QCOMPARE(request->Arg, arg);
            QCOMPARE(steps.PendingStep(), int(stepChangedDir));
        } else {
            QCOMPARE(steps.PendingStep(), stepBefore);
        }
        QCOMPARE(steps.FolderDepth(), depthAfter);
    }

    // OpenNode starts a job only when connected and idle; listing and restoring both block it.
    void opensTreeNodes_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("stepBefore");
        QTest::addColumn<bool>("starts");
        QTest::newRow("idle") << true << 0 << true;
        QTest::newRow("while listing") << true << 2 << false;
        QTest::newRow("while restoring") << true << 5 << false;
        QTest::newRow("disconnected") << false << 0 << false;
    }
    // A started node open takes the node's depth and an absolute path, unlike OpenRow, which sends
    // a name relative to the current folder.
    void opensTreeNodes()
    {
        QFETCH(bool, connected);
        QFETCH(int, stepBefore);
        QFETCH(bool, starts);
        TBrowseSteps steps;
        steps.JobStarted(stepBefore);
        const std::optional<TJobRequest> request = steps.OpenNode("/votrecompte/a/b", 2, connected);
        QCOMPARE(request.has_value(), starts);
        QCOMPARE(steps.FolderDepth(), starts ? 2 : 0);
        QCOMPARE(steps.PendingStep(), starts ? int(stepChangedDir) : stepBefore);
        if (request) {
            QCOMPARE(request->Code, int(jobChangeAbsDir));
            QCOMPARE(request->Arg, "/votrecompte/a/b");
        }
    }

    // Reset drops both the pending step and the depth, even right after OpenNode set them.
    void resetsOnDisconnection()
    {
        TBrowseSteps steps;
        steps.OpenNode("/votrecompte/a", 1, true);
        steps.Reset();
        QCOMPARE(steps.PendingStep(), int(stepIdle));
        QCOMPARE(steps.FolderDepth(), 0);
    }
};

// Runs the slots under a QCoreApplication; no widget is created.
QTEST_GUILESS_MAIN(BrowseStepsTest)
#include "browse_steps_test.moc"
