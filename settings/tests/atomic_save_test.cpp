/*
 * Tests the file replacement behind every save and the setting aside of unreadable documents.
 * ReplaceFileContents writes a temporary file and renames it onto the target. The tests check file
 * modes, that failed or killed saves leave the old or the new contents whole, and that temporary
 * files match "config.cfg.tmp-*". Child processes come from fork and are killed and reaped through
 * ChildProcess.
 */
#include "config/config_document.h"
#include "files/atomic_file_write.h"

#include "tests/test_support.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talvo {
namespace {

TEST(ReplaceFileContents, SetsTheModeAndLeavesNoTemporaryFile)
{
    QTemporaryDir folder;
    const QString secret = folder.filePath(QStringLiteral("secret.cfg"));
    const QString shared = folder.filePath(QStringLiteral("shared.xml"));
    // The second write replaces the first, and a Secret file ends up 0600.
    ReplaceFileContents(secret, "one", FileSecrecy::Secret);
    ReplaceFileContents(secret, "two", FileSecrecy::Secret);
    // A Shared file follows the umask, so the umask is set to 022 to make 0644 the expected mode.
    // It is restored at once because the umask is process-wide.
    const mode_t previousMask = ::umask(022);
    ReplaceFileContents(shared, "three", FileSecrecy::Shared);
    ::umask(previousMask);
    EXPECT_EQ(test::ReadFile(secret), "two");
    EXPECT_EQ(test::FileMode(secret), 0600u);
    EXPECT_EQ(test::FileMode(shared), 0644u);
    // Exactly two entries, hidden ones included, shows that no temporary file was left beside the
    // targets.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(ReplaceFileContents, FailureKeepsTheOldFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("config.cfg"));
    test::WriteFile(path, "old");
    // A missing parent folder makes the write fail.
    EXPECT_THROW(
        ReplaceFileContents(folder.filePath(QStringLiteral("missing/config.cfg")), "x", FileSecrecy::Secret),
        EFileWrite);
    // A folder in the way of the rename.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("taken/inside")));
    // A non-empty folder cannot be replaced by renaming a file onto it. The file count below shows
    // that the temporary file written first was removed.
    EXPECT_THROW(ReplaceFileContents(folder.filePath(QStringLiteral("taken")), "x", FileSecrecy::Secret),
                 EFileWrite);
    EXPECT_EQ(test::ReadFile(path), "old");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(UnreadableDocument, TwoInTheSameSecondAreBothKept)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("explorer.cfg"));
    test::WriteFile(path, "first");
    // Two set-aside names made within the same second must differ, so the first file is not
    // overwritten.
    const QString firstAside = SetAsideUnreadableFile(path);
    test::WriteFile(path, "second");
    const QString secondAside = SetAsideUnreadableFile(path);
    ASSERT_FALSE(firstAside.isEmpty());
    ASSERT_FALSE(secondAside.isEmpty());
    EXPECT_EQ(test::ReadFile(firstAside), "first");
    EXPECT_EQ(test::ReadFile(secondAside), "second");
    // With no file left at the path, the call returns an empty name.
    EXPECT_TRUE(SetAsideUnreadableFile(path).isEmpty()) << "nothing left to move";
}

TEST(UnreadableDocument, IsRenamedAsideBeforeANewOneTakesItsPlace)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("config.cfg"));
    test::WriteFile(path, "<config><Port>21</config>");
    // The malformed text is moved aside under a "config.cfg.corrupt-*" name, and a document with
    // defaults is returned. Nothing is written at the path until a save.
    const IXMLConfigType config = LoadOrNewConfig(path, test::ContextWithoutStore());
    EXPECT_EQ(config->Get_Port(), 80);
    const QStringList aside =
        QDir(folder.path()).entryList({QStringLiteral("config.cfg.corrupt-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(test::ReadFile(folder.filePath(aside.front())), "<config><Port>21</config>");
    EXPECT_FALSE(QFile::exists(path));

    config->SaveTo(path);
    EXPECT_EQ(LoadConfig(path, test::ContextWithoutStore())->Get_Port(), 80);
    // A readable document is loaded in place.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(LoadOrNewConfig(path, test::ContextWithoutStore())->Get_Port(), 80);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

// Kills and reaps the child however the test ends.
class ChildProcess {
public:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;
    ~ChildProcess()
    {
        // After reaping, pid_ is -1. kill with -1 would signal every process the user may signal,
        // so the destructor skips it.
        if (pid_ > 0) {
            KillAndReap();
        }
    }
    // The wait status.
    int KillAndReap()
    {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_;
};

// Two documents of very different sizes; every save writes one of them.
QByteArray Document(char filler, int size)
{
    // Each payload is one filler byte repeated, so a file mixing two saves shows as a wrong size
    // or wrong bytes.
    return "<config><PenseBete>" + QByteArray(size, filler) + "</PenseBete></config>";
}

// Removes the temporary files that killed saves left behind; returns how many.
int RemoveLeftovers(const QTemporaryDir &folder)
{
    // Only temporary files of config.cfg match the pattern, and the target itself does not.
    const QStringList leftovers = QDir(folder.path()).entryList({QStringLiteral("config.cfg.tmp-*")}, QDir::Files);
    for (const QString &leftover : leftovers) {
        QFile::remove(folder.filePath(leftover));
    }
    return int(leftovers.size());
}

TEST(KilledSave, LeavesTheOldOrTheNewFileWhole)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("config.cfg"));
    const QByteArray small = Document('a', 10);
    // At 8 MiB (8 << 20), the large write lasts long enough that a kill often lands during it,
    // while the small document is a few dozen bytes.
    const QByteArray large = Document('b', 8 << 20);
    ReplaceFileContents(path, small, FileSecrecy::Secret);

    constexpr int kRounds = 12;
    for (int round = 0; round < kRounds; ++round) {
        int ready[2];
        // The pipe lets the parent wait until the child has finished one save and is inside its
        // loop, instead of killing it before it starts.
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child never leaves this branch, so no test code runs in it. Only the parent's
        // SIGKILL ends it.
        if (pid == 0) {
            ::close(ready[0]);
            // Tell the parent the loop is running, then save until killed.
            const char started = 1;
            bool toldParent = false;
            for (int save = 0;; ++save) {
                ReplaceFileContents(path, save % 2 == 0 ? large : small, FileSecrecy::Secret);
                if (!toldParent) {
                    // The byte is sent once, after the first save, which writes the large
                    // document.
                    toldParent = ::write(ready[1], &started, 1) == 1;
                }
            }
        }
        ChildProcess child(pid);
        ::close(ready[1]);
        char byte = 0;
        // The parent closed its write end first, so if the child dies early, read sees end of file
        // instead of blocking.
        const bool started = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ASSERT_TRUE(started);
        // WIFSIGNALED confirms the child was still saving when killed, rather than having exited.
        ASSERT_TRUE(WIFSIGNALED(child.KillAndReap()));

        const QByteArray contents = test::ReadFile(path);
        EXPECT_TRUE(contents == small || contents == large)
            << "round " << round << ": " << contents.size() << " bytes";
        // Temporary files left by the killed save are removed between rounds.
        RemoveLeftovers(folder);
    }
}

// The file-size limit stops the child inside the write of the temporary
// file, every time, whatever the machine's speed.
TEST(KilledSave, MidWriteLeavesTheOldFileWhole)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("config.cfg"));
    const QByteArray small = Document('a', 10);
    ReplaceFileContents(path, small, FileSecrecy::Secret);

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // No core file is dumped into the test folder. The 1 MiB size limit makes the 8 MiB write
        // raise SIGXFSZ partway through.
        const rlimit noCore{0, 0};
        const rlimit oneMiB{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &oneMiB);
        // _exit is reached only if the size limit did not stop the write, and the status checks
        // below would then fail.
        ReplaceFileContents(path, Document('b', 8 << 20), FileSecrecy::Secret);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    EXPECT_EQ(test::ReadFile(path), small);
    // One temporary file remains, so the signal came while it was being written, and the target
    // was never touched.
    EXPECT_EQ(RemoveLeftovers(folder), 1) << "the child died while its temporary file existed";
}

} // namespace
} // namespace talvo
