/*
 * Fixture methods for the disk-job tests. Set-up makes the online disk and the log folder in the
 * account root, then the test's own folder below the online disk, and a data module inside a
 * sandbox. StartDiskWorker builds a worker wired to the delete and upload jobs and waits for its
 * first directory job. Run and GoTo each start one job and wait for its completion. The path
 * helpers turn names below the test's folder into remote paths, server-side paths and entries, and
 * tear-down removes that folder.
 */
#include "disk_job_fixture.h"

#include "disk/delete_job.h"
#include "disk/upload_job.h"

#include "test_peers.h"

#include <sys/stat.h>

namespace talvo::testing_support {

void TDiskJobTest::SetUp()
{
    TWorkerTest::SetUp();
    // A skipped test gets no server folders and no data module.
    if (IsSkipped())
        return;
    // The test's server folder sits in the account root, so "../" reaches the root.
    PutServerFolder("../_share");
    PutServerFolder("../_log");
    // An empty name makes the test's own folder.
    PutShareFolder("");
    sandbox_ = std::make_unique<test::DataModuleSandbox>();
    datas_ = std::make_unique<TDatas>(sandbox_->Environment());
}

void TDiskJobTest::TearDown()
{
    TWorkerTest::TearDown();
    // Cleanup needs the server's chroot, which a skipped test may lack.
    if (servers_) {
        std::error_code ignored;
        std::filesystem::remove_all(ShareSide(), ignored);
    }
}

void TDiskJobTest::StartDiskWorker(TWorkerOptions options)
{
    TSessionContext session;
    session.settings = DirectSettings();
    // Port 0 keeps the direct settings' port.
    if (options.port)
        session.settings->port = options.port;
    if (options.storedPasswordWrong)
        session.settings->password = QStringLiteral("not the stored password");
    session.knownHostsFile = local_->Path() / "known_hosts";
    // A no-op tick, so that retries do not wait.
    session.retryTick = [](const TStopSignal *) {};
    TJobPlaces places;
    places.TempFolder = QString::fromStdString(local_->Path().string()) + u'/';
    places.Login = session.settings->login;
    // Its short form, "sftp9", shows in the journal records.
    places.Server = QStringLiteral("sftp9.example.org");
    TJobTable jobs;
    // The delete job ignores the target, while the upload job sends the dropped files into it.
    jobs.Delete = [](TJobContext &job, const QString &) { return DeleteSelection(job); };
    jobs.Upload = [](TJobContext &job, const QString &target) { return UploadDropped(job, target); };
    // Sizes in the progress texts are written the same on every machine.
    TWorkerSetup setup{window_,         dateFilter_,  places,
                       FrenchLang(),    session,      QString::fromStdString(servers_->password),
                       std::move(jobs), datas_.get(), std::move(options.clock),
                       QLocale::c()};
    worker_ = std::make_unique<TBrowserSFTP>(std::move(setup));
    // Queued before the thread starts, so the first completion waited for is this directory job.
    ASSERT_TRUE(worker_->StartJob(TJobRequest{jobGetCurrentDir, {}, {}, {}}));
    worker_->start();
    ASSERT_TRUE(NextCompletion());
}

bool TDiskJobTest::Run(TJobRequest request)
{
    // False if the job is refused or no completion arrives.
    return worker_->StartJob(std::move(request)) && NextCompletion();
}

bool TDiskJobTest::GoTo(const QString &folder)
{
    return Run(TJobRequest{jobChangeAbsDir, folder, {}, {}});
}

QString TDiskJobTest::Share(const std::string &name) const
{
    // With an empty name, the test's folder without a trailing "/".
    return QStringLiteral("/votrecompte/_share/") + QString::fromStdString(folder_) +
           (name.empty() ? QString() : u'/' + QString::fromStdString(name));
}

std::filesystem::path TDiskJobTest::ShareSide(const std::string &name) const
{
    return servers_->chroot / "votrecompte" / "_share" / folder_ / name;
}

void TDiskJobTest::PutShareFile(const std::string &name, const std::string &content) const
{
    PutServerFile("../_share/" + folder_ + "/" + name, content);
}

void TDiskJobTest::PutShareFolder(const std::string &name) const
{
    PutServerFolder("../_share/" + folder_ + (name.empty() ? "" : "/" + name));
}

TElSftpFileInfo TDiskJobTest::ShareEntry(const std::string &name) const
{
    TElSftpFileInfo entry;
    entry.Name = name;
    // The folder flag comes from the real file on the server side; a missing name gives false.
    entry.Attributes.Directory = std::filesystem::is_directory(ShareSide(name));
    return entry;
}

std::filesystem::path TDiskJobTest::LogSide(const std::string &name) const
{
    return servers_->chroot / "votrecompte" / "_log" / name;
}

} // namespace talvo::testing_support
