// The worker's protocol against the test sshd: connection, job loop,
// completion rules and the end of the worker.

#include "worker_fixture.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <fstream>

namespace talvo {
namespace {

using testing_support::TWorkerTest;

class BrowserWorker : public TWorkerTest {};

TEST_F(BrowserWorker, AWrongPasswordEndsTheWorkerWithoutAnyJob)
{
    // The wrong password makes the connect fail, so the worker ends without any window call, not
    // even EnableDeleteCommand.
    StartWorker({}, QStringLiteral("not the password"));
    ASSERT_TRUE(WorkerEnds());
    EXPECT_TRUE(worker_->JobFailed());
    EXPECT_FALSE(worker_->Connected());
    EXPECT_FALSE(worker_->Idle()) << "the first job was never taken";
    EXPECT_TRUE(window_.Calls().isEmpty()) << window_.Calls().join(u'\n').toStdString();
    EXPECT_FALSE(worker_->LogLines().isEmpty()) << "the reasons stay in the session's log";
}

TEST_F(BrowserWorker, TheFirstJobLearnsTheHomeFolderAndTerminateEndsTheLoop)
{
    StartWorker();
    // Waits for the completion of the first job, which is preceded only by enabling the delete
    // command.
    ASSERT_TRUE(NextCompletion());
    EXPECT_EQ(window_.Calls(),
              QStringList({QStringLiteral("EnableDeleteCommand"), QStringLiteral("BrowserJobDone: 1")}));
    // StopWorker ends the job loop. A clean stop leaves JobFailed false.
    ASSERT_TRUE(StopWorker());
    EXPECT_FALSE(worker_->JobFailed());
}

// Above 50 entries the completion step of a listing is bracketed by one bulk
// update; "." and ".." count as entries.
class ListingSize : public BrowserWorker, public testing::WithParamInterface<int> {};

TEST_P(ListingSize, BracketsTheCompletionStepAbove50Entries)
{
    const int entries = GetParam();
    PutServerFile("b.txt", "b");
    PutServerFile("A.txt", "a");
    PutServerFile("C.txt", "c");
    // The three named files plus "." and ".." make up the other five entries. GetParam 50 gives 45
    // + 3 + 2 = 50 entries, and 51 gives 51.
    for (int i = 0; i < entries - 5; ++i)
        PutServerFile("f" + std::to_string(100 + i), "x");
    StartWorker();
    ASSERT_TRUE(NextCompletion());
    // Moves into the test folder so the listing holds only the files put there.
    Post(jobChangeAbsDir, TestFolder());
    ASSERT_TRUE(NextCompletion());
    Post(jobList);
    ASSERT_TRUE(NextCompletion());
    ASSERT_TRUE(StopWorker());

    const QStringList calls = window_.Calls();
    const qsizetype done = calls.indexOf(QStringLiteral("BrowserJobDone: 2"));
    ASSERT_GE(done, 0);
    if (entries > 50) {
        // The bulk bracket must sit directly around the listing's completion: BeginViewUpdate just
        // before it and EndViewUpdate just after.
        EXPECT_EQ(calls.mid(done - 1, 3),
                  QStringList({QStringLiteral("BeginViewUpdate"), QStringLiteral("BrowserJobDone: 2"),
                               QStringLiteral("EndViewUpdate")}));
    } else {
        EXPECT_FALSE(calls.contains(QStringLiteral("BeginViewUpdate")));
        EXPECT_FALSE(calls.contains(QStringLiteral("EndViewUpdate")));
    }
    const testing_support::TJobDoneRecord listing = window_.JobsDone().back();
    EXPECT_EQ(int(listing.EntryNames.size()), entries);
    EXPECT_EQ(listing.CurrentDir, TestFolder());
    // By name, letter case ignored.
    const auto at = [&](const char *name) {
        return std::find(listing.EntryNames.begin(), listing.EntryNames.end(), name) -
               listing.EntryNames.begin();
    };
    // Ignoring letter case puts A before b before C. A byte comparison would put C before b,
    // because upper-case letters come first.
    EXPECT_LT(at("A.txt"), at("b.txt"));
    EXPECT_LT(at("b.txt"), at("C.txt"));
    EXPECT_LT(at("C.txt"), at("f100"));
}

// 50 is the largest size without the bulk bracket and 51 the smallest with it.
INSTANTIATE_TEST_SUITE_P(Entries, ListingSize, testing::Values(50, 51));

TEST_F(BrowserWorker, AFailingListingWithoutAReportedErrorEndsTheConnectionWithoutCompletion)
{
    PutServerFolder("vanishing");
    StartWorker();
    ASSERT_TRUE(NextCompletion());
    Post(jobChangeAbsDir, QString::fromStdString(RemotePath("vanishing")));
    ASSERT_TRUE(NextCompletion());
    // The folder is removed on the server after the worker has moved into it, so the listing fails
    // without the job reporting an error. The worker then ends, and the window sees only the two
    // earlier completions.
    std::filesystem::remove(ServerSide("vanishing"));
    Post(jobList);
    ASSERT_TRUE(WorkerEnds());
    EXPECT_TRUE(worker_->JobFailed());
    EXPECT_EQ(window_.CallsOf(QStringLiteral("BrowserJobDone")),
              QStringList({QStringLiteral("1"), QStringLiteral("6")}));
}

// A table job that reports its own error still gets its completion step, and
// every later job of the connection sees the error as reported.
TEST_F(BrowserWorker, AReportedErrorForcesTheCompletionStepAndStaysForTheConnection)
{
    // Only the first restore sets ErrorReported. The second restore still carries it, because
    // RunJob never clears it.
    int restores = 0;
    StartWorker(TJobTable{{},
                          [&](TJobContext &context, const QString &) {
                              if (++restores == 1)
                                  context.ErrorReported = true;
                              return 0;
                          },
                          [&](TJobContext &context, const QString &) {
                              // The upload reports its error and fails with 7. Its completion
                              // still runs, and the non-zero result then ends the worker.
                              context.ErrorReported = true;
                              return 7;
                          }});
    ASSERT_TRUE(NextCompletion());
    Post(jobRestore);
    ASSERT_TRUE(NextCompletion());
    Post(jobRestore);
    ASSERT_TRUE(NextCompletion());
    Post(jobUpload);
    ASSERT_TRUE(NextCompletion()) << "a failed job that reported its error is completed";
    ASSERT_TRUE(WorkerEnds()) << "and then ends the connection";
    EXPECT_TRUE(worker_->JobFailed());
    const auto done = window_.JobsDone();
    // Four completions: the first job, the two restores and the upload.
    ASSERT_EQ(done.size(), 4u);
    EXPECT_FALSE(done[0].ErrorReported);
    EXPECT_TRUE(done[1].ErrorReported);
    EXPECT_TRUE(done[2].ErrorReported) << "cleared only when the worker starts";
    EXPECT_EQ(done[3].LastJob, jobUpload);
}

TEST_F(BrowserWorker, TheErrorBoxFollowsOnlyARestoreWithErrors)
{
    int restores = 0;
    StartWorker(TJobTable{{},
                          [&](TJobContext &context, const QString &) {
                              // RunJob clears the flag before each restore, so the second restore
                              // starts with it false although the first one set it.
                              EXPECT_FALSE(context.RestoreHadErrors) << "cleared before each restore";
                              if (++restores == 1)
                                  context.RestoreHadErrors = true;
                              return 0;
                          },
                          {}});
    ASSERT_TRUE(NextCompletion());
    Post(jobRestore, QStringLiteral("/dest"));
    ASSERT_TRUE(NextCompletion());
    Post(jobRestore, QStringLiteral("/dest"));
    ASSERT_TRUE(NextCompletion());
    ASSERT_TRUE(StopWorker());

    QStringList calls = window_.Calls();
    calls.removeAll(QStringLiteral("EnableDeleteCommand"));
    // The message box comes just before the first restore's completion. The second restore had no
    // errors and shows none.
    EXPECT_EQ(calls, QStringList({QStringLiteral("BrowserJobDone: 1"),
                                  QStringLiteral("ShowMessageBox: ") + CatalogueText("strsErreurExecution"),
                                  QStringLiteral("BrowserJobDone: 5"), QStringLiteral("BrowserJobDone: 5")}));
}

TEST_F(BrowserWorker, AJobMissingFromTheTableFailsRatherThanPassingForDone)
{
    StartWorker();
    ASSERT_TRUE(NextCompletion());
    // With no delete job in the table, RunTableJob returns -1, so the worker ends instead of
    // completing the job.
    Post(jobDelete);
    ASSERT_TRUE(WorkerEnds());
    EXPECT_TRUE(worker_->JobFailed());
}

TEST_F(BrowserWorker, AJobThatRaisesEndsTheWorkerSilentlyAndTheDownloadTargetGoes)
{
    QString tempFile;
    StartWorker(TJobTable{{},
                          [&](TJobContext &context, const QString &) -> int {
                              context.ErrorReported = true; // even so: no completion step
                              tempFile = context.TempFile;
                              std::ofstream(context.TempFile.toStdString()) << "partial download";
                              // The throw skips the completion step even though ErrorReported is
                              // set. Execute still removes the temp file once the loop ends.
                              throw std::runtime_error("broken");
                          },
                          {}});
    ASSERT_TRUE(NextCompletion());
    Post(jobRestore);
    ASSERT_TRUE(WorkerEnds());
    EXPECT_TRUE(worker_->JobFailed());
    // Only the first job's completion exists.
    EXPECT_EQ(window_.JobsDone().size(), 1u);
    EXPECT_FALSE(tempFile.isEmpty());
    EXPECT_FALSE(std::filesystem::exists(tempFile.toStdString()));
}

// The window keeps the folder the jobs return to for the next connection, and
// learns which job changed the tree itself.
TEST_F(BrowserWorker, HandsTheReturnFolderAndTheTreeChangeToTheWindow)
{
    TJobTable jobs;
    jobs.Delete = [](TJobContext &context, const QString &) {
        // The delete sets both the return folder and the tree flag. done[0] shows the folder from
        // TWorkerSetup's default, done[1] the new one, and End() still carries it after the thread
        // ends.
        context.CurrentRemoteDir = QStringLiteral("/votrecompte/_share/");
        context.TreeAlreadyUpdated = true;
        return 0;
    };
    StartWorker(std::move(jobs));
    ASSERT_TRUE(NextCompletion());
    Post(jobDelete);
    ASSERT_TRUE(NextCompletion());
    // A change to "." is just one more job, whose completion shows that the tree flag was reset.
    Post(jobChangeDir, QStringLiteral("."));
    ASSERT_TRUE(NextCompletion());
    ASSERT_TRUE(StopWorker());

    const auto done = window_.JobsDone();
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[0].CurrentRemoteDir, QStringLiteral("votrecompte"));
    EXPECT_EQ(done[1].CurrentRemoteDir, QStringLiteral("/votrecompte/_share/"));
    EXPECT_TRUE(done[1].TreeAlreadyUpdated);
    EXPECT_FALSE(done[2].TreeAlreadyUpdated) << "each job starts without it";
    EXPECT_EQ(worker_->CurrentRemoteDir(), QStringLiteral("/votrecompte/_share/"));
}

// The window publishes a new date filter while a restore runs: the versions
// examined afterwards use the new range.
TEST_F(BrowserWorker, ARunningJobReadsTheDateFilterPublishedMeanwhile)
{
    std::vector<TDateFilter> seen;
    // This filter is published before the worker starts and is the one the restore reads first.
    dateFilter_.Publish(TDateFilter{filterPreviousWeek, 10, 20});
    StartWorker(TJobTable{{},
                          [&](TJobContext &context, const QString &) {
                              seen.push_back(context.DateFilter());
                              context.ConfirmOverwrite(QStringLiteral("/dest/a.txt"));
                              seen.push_back(context.DateFilter());
                              return 0;
                          },
                          {}});
    ASSERT_TRUE(NextCompletion());
    Post(jobRestore);
    // Waits until the restore is blocked on the overwrite question, so the new filter is published
    // strictly between its two reads.
    ASSERT_TRUE(window_.WaitForCalls(QStringLiteral("ConfirmOverwrite")));
    dateFilter_.Publish(TDateFilter{filterCustomRange, 30, 40});
    // The answer releases the restore, whose second read must see the filter published meanwhile.
    window_.PendingOverwrite()->Give(TOverwriteAnswer::Non);
    ASSERT_TRUE(NextCompletion());
    ASSERT_TRUE(StopWorker());

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Kind, filterPreviousWeek);
    EXPECT_EQ(seen[0].To, 20);
    EXPECT_EQ(seen[1].Kind, filterCustomRange);
    EXPECT_EQ(seen[1].From, 30);
    EXPECT_EQ(seen[1].To, 40);
}

TEST_F(BrowserWorker, UnknownJobCodesRunNothingAndSucceed)
{
    StartWorker();
    ASSERT_TRUE(NextCompletion());
    // 42 matches no case in Dispatch and returns 0, so the job succeeds and its completion reports
    // code 42.
    Post(42);
    ASSERT_TRUE(NextCompletion());
    EXPECT_EQ(window_.JobsDone().back().LastJob, 42);
    ASSERT_TRUE(StopWorker());
    EXPECT_FALSE(worker_->JobFailed());
}

TEST_F(BrowserWorker, TheDownloadTargetIsRemovedWhenTheWorkerEnds)
{
    QString tempFile;
    StartWorker(TJobTable{{},
                          [&](TJobContext &context, const QString &) {
                              tempFile = context.TempFile;
                              std::ofstream(context.TempFile.toStdString()) << "partial download";
                              return 0;
                          },
                          {}});
    ASSERT_TRUE(NextCompletion());
    Post(jobRestore);
    ASSERT_TRUE(NextCompletion());
    // The temp file lies in the temp folder under the worker's fixed name.
    EXPECT_TRUE(tempFile.endsWith(QStringLiteral("/_rggeggg.tmp")));
    EXPECT_TRUE(std::filesystem::exists(tempFile.toStdString()));
    // Stopping ends the loop, after which Execute removes the temp file the restore left.
    ASSERT_TRUE(StopWorker());
    EXPECT_FALSE(std::filesystem::exists(tempFile.toStdString()));
}

} // namespace
} // namespace talvo
