// The real jobs reach the worker through its table: a restore brings a plain
// copy back, an upload outside the online disk is refused by the upload job.

#include "worker/real_jobs.h"

#include "worker_fixture.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

using testing_support::TWorkerTest;

// Every test starts from TWorkerTest, so the worker runs against the test sshd with the scripted
// window, and it is given the table from RealJobTable().
class RealJobs : public TWorkerTest {};

// The steps follow what a user does. The first completion is the jobGetCurrentDir that StartWorker
// posts, then comes a change to the test folder, then a listing. OnJobDone keeps the listing's
// entries, and only the one named "DATET…" is handed to the restore.
TEST_F(RealJobs, ARestoreJobBringsAPlainCopyBack)
{
    PutServerFile("DATET40E5F4A6C0000000-notes.txt.fic", "plain copy");
    const std::filesystem::path dest = local_->Path() / "dest";
    std::filesystem::create_directory(dest);
    std::vector<TElSftpFileInfo> listed;
    window_.OnJobDone = [&](const TJobDone &done) { listed = done.Entries; };
    StartWorker(RealJobTable());
    // Each NextCompletion waits for one more BrowserJobDone call, so every posted job must be
    // waited for before the next one is posted.
    ASSERT_TRUE(NextCompletion());
    Post(jobChangeAbsDir, TestFolder());
    ASSERT_TRUE(NextCompletion());
    Post(jobList);
    ASSERT_TRUE(NextCompletion());
    std::vector<TElSftpFileInfo> selection;
    for (const TElSftpFileInfo &entry : listed)
        if (entry.Name.starts_with("DATET"))
            selection.push_back(entry);
    ASSERT_EQ(selection.size(), 1u);
    // The request is built here rather than through Post because Post carries only a code and one
    // text, while a restore needs the selected entries.
    ASSERT_TRUE(
        worker_->StartJob(TJobRequest{jobRestore, QString::fromStdString(dest.string()), selection, {}}));
    ASSERT_TRUE(NextCompletion());
    // The thread is ended before JobFailed and the written file are read.
    ASSERT_TRUE(StopWorker());
    EXPECT_FALSE(worker_->JobFailed());
    EXPECT_EQ(testing_support::ReadWholeFile(dest / "notes.txt"), "plain copy");
}

TEST_F(RealJobs, AnUploadOutsideTheOnlineDiskIsRefusedByTheUploadJob)
{
    std::filesystem::create_directory(local_->Path() / "drop");
    testing_support::WriteWholeFile(local_->Path() / "drop" / "a.txt", "a");
    StartWorker(RealJobTable());
    ASSERT_TRUE(NextCompletion());
    // The file to send goes in the last field, and the destination is the test folder.
    ASSERT_TRUE(worker_->StartJob(
        TJobRequest{jobUpload,
                    TestFolder(),
                    {},
                    {QString::fromStdString((local_->Path() / "drop" / "a.txt").string())}}));
    ASSERT_TRUE(NextCompletion());
    ASSERT_TRUE(StopWorker());
    // The refusal is expected to show exactly one message box and to mark the last completion as
    // reporting an error.
    EXPECT_EQ(window_.CallsOf(QStringLiteral("ShowMessageBox")).size(), 1);
    EXPECT_TRUE(window_.JobsDone().back().ErrorReported);
    EXPECT_TRUE(std::filesystem::is_empty(ServerSide(""))) << "nothing was sent";
}

} // namespace
} // namespace talvo
