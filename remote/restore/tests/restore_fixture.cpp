/*
 * Gives each restore test a local tree ("dest", "referents", "temp", "program") and a task folder
 * in the test sshd's chroot under "votrecompte". Plain, sealed or ZIP files are put there, owned
 * by the account. Connect builds a tool and a job context; Restore selects listed entries by exact
 * name and runs RestoreSelection into the destination. Connect may run again: it drops the old
 * context before it makes the new tool. An overwrite question with no answer queued fails the test
 * and requests a stop, so the job ends instead of hanging.
 */
#include "restore_fixture.h"

#include "restore/restore_log_file.h"
#include "session/sftp_result.h"

#include "common/bytes.h"
#include "sealedfile/tests/sealed_file_writer.h"
#include "zip/zip_archiver.h"

#include <QFile>

#include <gtest/gtest.h>

namespace talvo::testing_support {
namespace {

// The span only views the string's bytes, so the string must outlive it.
ByteSpan BytesOf(const std::string &text)
{
    return {reinterpret_cast<const Byte *>(text.data()), text.size()};
}

} // namespace

void TRestoreJobTest::SetUp()
{
    TToolTest::SetUp();
    // A skipped test creates neither the local folders nor the remote task folder.
    if (IsSkipped())
        return;
    for (const char *folder : {"dest", "referents", "temp", "program"})
        std::filesystem::create_directory(local_->Path() / folder);
    std::filesystem::create_directory(servers_->chroot / "votrecompte" / TaskFolder());
    // The folder is handed to the account so that the sshd user may read and write in it.
    GiveToAccount(*servers_, servers_->chroot / "votrecompte" / TaskFolder());
    // This default is replaced by tests that answer questions themselves. Requesting a stop lets
    // the job end as stopped rather than wait for an answer that cannot come.
    window_.OnUnqueuedQuestion = [this](const QString &call) {
        ADD_FAILURE() << call.toStdString() << ": asked with no answer queued";
        control_.RequestStop();
    };
}

void TRestoreJobTest::TearDown()
{
    // The context goes before the tool, because it refers to the tool's session.
    context_.reset();
    tool_.reset();
    if (servers_) {
        // The error_code overload keeps teardown from throwing when the folder is already gone.
        std::error_code ignored;
        std::filesystem::remove_all(servers_->chroot / "votrecompte" / TaskFolder(), ignored);
    }
    TToolTest::TearDown();
}

void TRestoreJobTest::Connect(const char *pin, std::uint16_t port)
{
    TSessionSettings settings = DirectSettings();
    // An empty server_ or a port of 0 keeps the values from DirectSettings.
    if (!server_.isEmpty())
        settings.server = server_;
    if (port != 0)
        settings.port = port;
    settings.maxUpload = speedLimit_;
    settings.attemptsMax = attemptsMax_;
    context_.reset(); // it refers to the session it replaces
    tool_ = MakeTool(settings, &control_.TerminateSignal(), serverIP_);
    TJobPlaces places;
    places.Pin = QString::fromLatin1(pin);
    // Every folder ends with '/', and TempDir is the same folder as TempFolder.
    places.TempFolder = LocalPath("temp") + u'/';
    places.TempDir = places.TempFolder;
    places.ReferentsFolder = Referents() + u'/';
    places.BesideProgramFolder = LocalPath("program") + u'/';
    context_ = std::make_unique<TJobContext>(
        TJobSetup{*tool_, window_, control_, dateFilter_, places, FrenchLang(), SessionFor(settings, serverIP_), {}, nullptr,
                  SteadyTickClock(), QLocale::system(), startThread_});
    context_->TempFile = places.TempFolder + QStringLiteral("_rggeggg.tmp");
    // The tool's progress events go to the new context.
    tool_->OnProgress = context_->TransferProgressEvent();
    // A failed connection returns from Connect alone and prints the tool's log.
    ASSERT_EQ(tool_->Connect(), srOk) << LogDump(*tool_).toStdString();
}

void TRestoreJobTest::PutFile(const std::string &path, const std::string &content) const
{
    const auto file = servers_->chroot / "votrecompte" / path;
    WriteWholeFile(file, content);
    GiveToAccount(*servers_, file);
}

void TRestoreJobTest::PutSealed(const std::string &path, const std::string &plain, const char *pin) const
{
    const Bytes sealed = testing::WriteSealedFile(BytesOf(plain), BytesOf(pin));
    PutFile(path, std::string(sealed.begin(), sealed.end()));
}

void TRestoreJobTest::PutZip(const std::string &path, const std::string &entry, const std::string &plain,
                             const char *pin) const
{
    // The archive is built in a scratch folder, and any archive left by an earlier call is removed
    // first.
    const auto source = local_->Path() / "zip-source";
    std::filesystem::create_directories(source);
    WriteWholeFile(source / entry, plain);
    const auto archive = local_->Path() / "archive.zip";
    std::filesystem::remove(archive);
    zip::TZipArchiver archiver("ZipArchiver1");
    archiver.SetPassword(pin);
    archiver.EncryptionMethod = zip::TZipCryptoAlgorithm::caAES_256;
    archiver.FileName = archive;
    archiver.OpenArchive();
    // With BaseDir at the source folder, the entry is stored under its own name.
    archiver.BaseDir = source;
    ASSERT_TRUE(archiver.AddFiles(entry, zip::kSearchAllAttributes, ""));
    archiver.CloseArchive();
    PutFile(path, ReadWholeFile(archive));
    std::filesystem::remove_all(source);
    std::filesystem::remove(archive);
}

void TRestoreJobTest::PutFolder(const std::string &path) const
{
    std::filesystem::create_directory(servers_->chroot / "votrecompte" / path);
    GiveToAccount(*servers_, servers_->chroot / "votrecompte" / path);
}

int TRestoreJobTest::Restore(const std::string &folder, const QStringList &names)
{
    // The remote path is absolute, under the account root "/votrecompte/".
    const QString remote = QStringLiteral("/votrecompte/") + QString::fromStdString(folder);
    EXPECT_EQ(tool_->ChangeAbsDir(remote), srOk);
    EXPECT_EQ(tool_->ListFiles({}, false), srOk);
    context_->Selection.clear();
    // The selection follows the order of the names, each matched exactly against the listing. A
    // name not listed makes the size check below fail.
    for (const QString &name : names) {
        for (const TElSftpFileInfo &entry : tool_->Listing) {
            if (QString::fromStdString(entry.Name) == name)
                context_->Selection.push_back(entry);
        }
    }
    EXPECT_EQ(context_->Selection.size(), std::size_t(names.size())) << "a selected name is not listed";
    return RestoreSelection(*context_, Dest());
}

QString TRestoreJobTest::LocalPath(const std::string &relative) const
{
    return QString::fromStdString((local_->Path() / relative).string());
}

std::string TRestoreJobTest::ReadLocal(const std::string &relativeToDest) const
{
    return ReadWholeFile(local_->Path() / "dest" / relativeToDest);
}

bool TRestoreJobTest::LocalExists(const std::string &relativeToDest) const
{
    // symlink_status makes a link count as present even when its target is missing.
    return std::filesystem::exists(std::filesystem::symlink_status(local_->Path() / "dest" / relativeToDest));
}

void TRestoreJobTest::WriteLocal(const std::string &relativeToDest, const std::string &content) const
{
    WriteWholeFile(local_->Path() / "dest" / relativeToDest, content);
}

QString TRestoreJobTest::SavedLog() const
{
    QFile file(LocalPath("program") + u'/' + QLatin1String(kRestoreLogName));
    // The restore log is read from the program folder; a missing log reads as empty.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool TRestoreJobTest::ShownLine(const QString &line) const
{
    // Matches one shown log line exactly.
    return window_.CallsOf(QStringLiteral("ShowLogLine")).contains(line);
}

} // namespace talvo::testing_support
