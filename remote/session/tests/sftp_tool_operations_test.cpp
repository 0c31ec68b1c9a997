// The operations against the real sshd: operation x condition -> result code and
// log line, one table; and the listing, folder and path rules beside it.

#include "sftp_tool_test_support.h"

#include "session/sftp_result.h"

#include "catalogue/global_messages.h"
#include "qstring_printer.h"
#include "test_peers.h"

#include <sys/stat.h>

namespace talvo {
namespace {

using testing_support::CatalogueLine;
using testing_support::LogDump;
using testing_support::Logged;
using testing_support::TToolTest;

// The fixture gives a connected tool and a known server tree: file.txt, other.txt, the folder sub,
// a readable but unchangeable folder locked holding kept.txt, and a folder closed that the account
// cannot look into.
class ToolOperationsTest : public TToolTest {
public:
    // Turns a name into the remote path the tool uses, by way of RemotePath; Remote("") is the
    // parent of Remote("sub").
    QString Remote(const char *name) const { return QString::fromStdString(RemotePath(name)); }

protected:
    void SetUp() override
    {
        TToolTest::SetUp();
        // Returns early on a skip, so no server file is written and no connect is tried.
        if (IsSkipped())
            return;
        PutServerFile("file.txt", "content");
        PutServerFile("other.txt", "other");
        PutServerFolder("sub");
        // Root's folder, which the account may read but not change.
        std::filesystem::create_directory(ServerSide("locked"));
        // locked is set to 0755 after kept.txt is written, so the rows under locked/ meet a folder
        // the account can read but not change.
        testing_support::WriteWholeFile(ServerSide("locked") / "kept.txt", "kept");
        ::chmod(ServerSide("locked").c_str(), 0755);
        // Root's folder that the account may not even look into.
        std::filesystem::create_directory(ServerSide("closed"));
        ::chmod(ServerSide("closed").c_str(), 0700);
        // Connects last, once the whole tree exists.
        tool_ = ConnectedTool();
    }

    std::unique_ptr<TSFTPTool> tool_;
};

// One table row. run calls the operation, result is its expected code, and logKey with arguments
// gives the single catalogue line expected. Both lambdas take the fixture so they can build paths
// with Remote.
struct TOperationCase {
    const char *operation;
    const char *condition;
    std::function<int(TSFTPTool &, const ToolOperationsTest &)> run;
    int result;
    const char *logKey; // nullptr: no log line at all
    // The key's arguments; "$error" is replaced by the error text the server gave.
    std::function<QStringList(const ToolOperationsTest &)> arguments;
};

class OperationTable : public ToolOperationsTest, public testing::WithParamInterface<TOperationCase> {};

TEST_P(OperationTable, GivesItsResultAndLogLine)
{
    const TOperationCase &c = GetParam();
    const int linesBefore = int(tool_->LogLines().size());
    EXPECT_EQ(c.run(*tool_, *this), c.result) << LogDump(*tool_).toStdString();
    // Only lines added by run are kept, because connecting in SetUp has already logged. A row with
    // no key must add none, and any other row exactly one.
    const QStringList added = tool_->LogLines().mid(linesBefore);
    if (!c.logKey) {
        EXPECT_TRUE(added.isEmpty()) << added.join(u'\n').toStdString();
        return;
    }
    ASSERT_EQ(added.size(), 1) << added.join(u'\n').toStdString();
    EXPECT_TRUE(Logged(*tool_, CatalogueLine(c.logKey, c.arguments(*this)))) << added[0].toStdString();
}

// Wraps an initializer list so each arguments lambda returns a QStringList in one expression.
QStringList Args(std::initializer_list<QString> values)
{
    return QStringList(values);
}

using T = TSFTPTool;
using O = ToolOperationsTest;
// Arguments for rows with no log line; never called, because the test returns before using
// arguments when logKey is null.
const auto kNone = [](const O &) { return QStringList(); };

// Each row runs as its own test after a fresh SetUp writes file.txt again, so rows that delete or
// rename it do not affect one another. A missing folder and a file both give srNotFound from
// ChangeAbsDir.
const TOperationCase kCases[] = {
    {"ChangeAbsDir", "missing", [](T &t, const O &o) { return t.ChangeAbsDir(o.Remote("none")); }, srNotFound,
     "strsSFTP_DossierInexistant", [](const O &o) { return Args({o.Remote("none")}); }},
    {"ChangeAbsDir", "a file", [](T &t, const O &o) { return t.ChangeAbsDir(o.Remote("file.txt")); },
     srNotFound, "strsSFTP_DossierInexistant", [](const O &o) { return Args({o.Remote("file.txt")}); }},
    {"ChangeAbsDir", "existing", [](T &t, const O &o) { return t.ChangeAbsDir(o.Remote("sub") + "/"); }, srOk,
     nullptr, kNone},
    {"ChangeDir", "missing",
     [](T &t, const O &o) {
         // ChangeDir joins "/none/" to the current folder, so the line names Remote("none")
         // without the added slashes.
         t.ChangeAbsDir(o.Remote(""));
         return t.ChangeDir(QStringLiteral("/none/"));
     },
     srNotFound, "strsSFTP_DossierInexistant", [](const O &o) { return Args({o.Remote("none")}); }},
    {"DeleteAbsFile", "missing", [](T &t, const O &o) { return t.DeleteAbsFile(o.Remote("none")); },
     srNotFound, "strsSFTp_EffaceFichierInexistant", [](const O &o) { return Args({o.Remote("none")}); }},
    {"DeleteAbsFile", "permission denied",
     [](T &t, const O &o) { return t.DeleteAbsFile(o.Remote("locked/kept.txt")); }, srNotFound,
     "strsSFTP_EffaceConfusion", [](const O &o) { return Args({o.Remote("locked/kept.txt")}); }},
    // OpenSSH answers the removal of a folder with a bare failure.
    {"DeleteAbsFile", "a folder", [](T &t, const O &o) { return t.DeleteAbsFile(o.Remote("sub")); }, srError,
     "strsSFTP_EffaceNonGere",
     [](const O &o) {
         // The server's bare text "failure" comes first in the line and the path second.
         return Args({"failure", o.Remote("sub")});
     }},
    {"DeleteAbsFile", "existing", [](T &t, const O &o) { return t.DeleteAbsFile(o.Remote("file.txt")); },
     srOk, nullptr, kNone},
    {"ListFiles", "missing", [](T &t, const O &o) { return t.ListFiles(o.Remote("none"), false); },
     srNotFound, "strsSFTP_ListNexistePas", [](const O &o) { return Args({o.Remote("none")}); }},
    {"ListFiles", "missing, quiet", [](T &t, const O &o) { return t.ListFiles(o.Remote("none"), true); },
     srOk, nullptr, kNone},
    {"ListFiles", "a file", [](T &t, const O &o) { return t.ListFiles(o.Remote("file.txt"), false); },
     srNotFound, "strsSFTP_ListNexistePas", [](const O &o) { return Args({o.Remote("file.txt")}); }},
    {"MakeAbsDir", "existing", [](T &t, const O &o) { return t.MakeAbsDir(o.Remote("sub")); },
     srAlreadyExists, nullptr, kNone},
    {"MakeAbsDir", "missing parent", [](T &t, const O &o) { return t.MakeAbsDir(o.Remote("none/new")); },
     srNotFound, "strsSFTP_MkDirExistePas", [](const O &o) { return Args({o.Remote("none/new")}); }},
    {"MakeAbsDir", "permission denied", [](T &t, const O &o) { return t.MakeAbsDir(o.Remote("locked/new")); },
     srDenied, "strsSFTP_MkDirDroits", [](const O &o) { return Args({o.Remote("locked/new")}); }},
    {"MakeAbsDir", "new, without its leading slash",
     [](T &t, const O &o) { return t.MakeAbsDir(o.Remote("new").mid(1)); }, srOk, nullptr, kNone},
    {"ForceDirectories", "existing",
     [](T &t, const O &o) { return t.ForceDirectories(o.Remote("sub") + "/"); }, srOk, nullptr, kNone},
    {"ForceDirectories", "three new levels",
     [](T &t, const O &o) { return t.ForceDirectories(o.Remote("a/b/c")); }, srOk, nullptr, kNone},
    {"ForceDirectories", "permission denied",
     [](T &t, const O &o) { return t.ForceDirectories(o.Remote("locked/a/b")); }, srError,
     "strsSFTp_MkDirNonGere",
     [](const O &o) {
         // Under locked, ForceDirectories gives srError with the server's text, while MakeAbsDir
         // there gives srDenied. The line names the whole requested path, not the level that
         // failed.
         return Args({"permission denied", o.Remote("locked/a/b")});
     }},
    {"ForceDirectories", "a file on the way",
     [](T &t, const O &o) { return t.ForceDirectories(o.Remote("file.txt/a")); }, srNotFound,
     "strsSFTP_MkDirExistePas", [](const O &o) { return Args({o.Remote("file.txt/a")}); }},
    {"RenameFile", "missing",
     [](T &t, const O &o) { return t.RenameFile(o.Remote("none"), o.Remote("new")); }, srNotFound,
     "strsSFTP_RenameExistePas", [](const O &o) { return Args({o.Remote("none")}); }},
    {"RenameFile", "target exists",
     [](T &t, const O &o) { return t.RenameFile(o.Remote("file.txt"), o.Remote("other.txt")); },
     srAlreadyExists, "strsSFTP_RenameExisteDeja",
     [](const O &o) {
         // An existing target gives srAlreadyExists, and the line names source then target.
         return Args({o.Remote("file.txt"), o.Remote("other.txt")});
     }},
    {"RenameFile", "permission denied",
     [](T &t, const O &o) { return t.RenameFile(o.Remote("locked/kept.txt"), o.Remote("locked/moved.txt")); },
     srDenied, "strsSFTP_RenameDroits",
     [](const O &o) {
         return Args({o.Remote("locked/kept.txt"), o.Remote("locked/moved.txt")});
     }},
    {"RenameFile", "relative names",
     [](T &t, const O &o) {
         // Relative names resolve against the current folder, which is set first.
         t.ChangeAbsDir(o.Remote(""));
         return t.RenameFile(QStringLiteral("file.txt"), QStringLiteral("renamed.txt"));
     },
     srOk, nullptr, kNone},
    {"GetAttributes", "missing, silently",
     [](T &t, const O &o) {
         TElSftpFileAttributes attributes;
         // A missing name gives srNotFound with no log line, unlike the other rows about missing
         // paths.
         return t.GetAttributes(o.Remote("none"), attributes);
     },
     srNotFound, nullptr, kNone},
    {"GetAttributes", "permission denied",
     [](T &t, const O &o) {
         TElSftpFileAttributes attributes;
         // closed has mode 0700, so even a missing name under it gives srDenied with the server's
         // text in the line.
         return t.GetAttributes(o.Remote("closed/any"), attributes);
     },
     srDenied, "strsSFTP_Inconnu", [](const O &) { return Args({"permission denied"}); }},
    {"GetAttributes", "no name",
     [](T &t, const O &) {
         TElSftpFileAttributes attributes;
         // An empty name gives srNotReady and logs nothing.
         return t.GetAttributes({}, attributes);
     },
     srNotReady, nullptr, kNone},
};

// Builds each test name from operation and condition, turning every non-alphanumeric character
// into '_', because gtest parameter names allow only letters, digits and underscores; "missing,
// quiet" becomes "missing__quiet".
INSTANTIATE_TEST_SUITE_P(Rows, OperationTable, testing::ValuesIn(kCases), [](const auto &info) {
    std::string name = std::string(info.param.operation) + "_" + info.param.condition;
    for (char &ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

TEST_F(ToolOperationsTest, AFailedChangeAbsDirKeepsTheCurrentFolder)
{
    // sub is set first, so a failed change that fell back to any default folder would show.
    ASSERT_EQ(tool_->ChangeAbsDir(Remote("sub")), srOk);
    EXPECT_EQ(tool_->CurrentDir, Remote("sub"));
    EXPECT_EQ(tool_->ChangeAbsDir(Remote("none")), srNotFound);
    EXPECT_EQ(tool_->CurrentDir, Remote("sub"));
}

TEST_F(ToolOperationsTest, ChangeDirGoesDownAndUpToTheAbsoluteParent)
{
    ASSERT_EQ(tool_->ChangeAbsDir(Remote("")), srOk);
    EXPECT_EQ(tool_->ChangeDir(QStringLiteral("sub/")), srOk);
    EXPECT_EQ(tool_->CurrentDir, Remote("sub"));
    // ".." yields the absolute parent path, not CurrentDir with "/.." appended.
    EXPECT_EQ(tool_->ChangeDir(QStringLiteral("..")), srOk);
    EXPECT_EQ(tool_->CurrentDir, Remote(""));
    ASSERT_EQ(tool_->ChangeAbsDir(QStringLiteral("/")), srOk);
    // From the root, a relative name gives a path with a single leading slash.
    EXPECT_EQ(tool_->ChangeDir(QStringLiteral("votrecompte")), srOk);
    EXPECT_EQ(tool_->CurrentDir, QStringLiteral("/votrecompte"));
}

TEST_F(ToolOperationsTest, ForceDirectoriesMakesEveryLevelAndAnExistingPathNothing)
{
    ASSERT_EQ(tool_->ForceDirectories(Remote("a/b/c")), srOk);
    EXPECT_TRUE(std::filesystem::is_directory(ServerSide("a/b/c")));
    // An unchanged write time of a shows that the second call added or removed nothing directly
    // inside it.
    const auto before = std::filesystem::last_write_time(ServerSide("a"));
    EXPECT_EQ(tool_->ForceDirectories(Remote("a/b")), srOk);
    EXPECT_EQ(std::filesystem::last_write_time(ServerSide("a")), before);
}

TEST_F(ToolOperationsTest, AQuietListingOfAMissingFolderIsEmpty)
{
    // The first listing fills Listing, so the quiet miss must clear it rather than leave the old
    // entries.
    ASSERT_EQ(tool_->ListFiles(Remote(""), false), srOk);
    EXPECT_FALSE(tool_->Listing.empty());
    EXPECT_EQ(tool_->ListFiles(Remote("none"), true), srOk);
    EXPECT_TRUE(tool_->Listing.empty());
}

// Root's "_share" in the account root: its permissions decide whether it is listed.
class TShareFolder {
public:
    // The folder is created with its mode at once, and removal on destruction ignores errors, so a
    // folder already gone does not fail the test.
    TShareFolder(const std::filesystem::path &path, mode_t mode) : path_(path)
    {
        std::filesystem::create_directory(path_);
        ::chmod(path_.c_str(), mode);
    }
    ~TShareFolder()
    {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

private:
    std::filesystem::path path_;
};

bool Lists(const TSFTPTool &tool, const char *name)
{
    return std::any_of(tool.Listing.begin(), tool.Listing.end(),
                       [&](const TElSftpFileInfo &entry) { return entry.Name == name; });
}

// Mode 0 hides _share only in the account root /votrecompte, while an upper-case _SHARE elsewhere
// stays listed. Mode 01, execute for others, is enough to list it again.
TEST_F(ToolOperationsTest, TheAccountRootDropsAShareFolderWithoutPermissionsOnly)
{
    {
        // Both folders live only in this block, so they are removed before the open one is made at
        // the same path.
        const TShareFolder share(servers_->chroot / "votrecompte" / "_share", 0);
        const TShareFolder elsewhere(ServerSide("_SHARE"), 0);
        ASSERT_EQ(tool_->ListFiles(QStringLiteral("/votrecompte"), false), srOk);
        EXPECT_FALSE(Lists(*tool_, "_share"));
        ASSERT_EQ(tool_->ListFiles(Remote(""), false), srOk);
        EXPECT_TRUE(Lists(*tool_, "_SHARE")) << "only the account root hides it";
    }
    const TShareFolder open(servers_->chroot / "votrecompte" / "_share", 01);
    ASSERT_EQ(tool_->ListFiles(QStringLiteral("/votrecompte"), false), srOk);
    EXPECT_TRUE(Lists(*tool_, "_share"));
}

// The settings name a port where nothing listens: only the first connect's own
// arguments reach the server again.
TEST_F(ToolOperationsTest, AnOperationOnAClosedSessionReconnectsWithTheFirstCredentials)
{
    // The settings are unusable, with port 1 and a wrong password, so only the arguments given to
    // this Connect can make the later reconnect succeed.
    auto settings = DirectSettings();
    settings.port = 1;
    settings.password = QStringLiteral("not the password");
    auto tool = MakeTool(settings);
    ASSERT_EQ(tool->Connect(QStringLiteral("127.0.0.1"), QString::fromStdString(servers_->user),
                            QString::fromStdString(servers_->password), servers_->sftpPort),
              srOk);
    // With the client closed, the listing has no session and must reconnect by itself; two
    // connected lines in the log show that it did.
    tool->Client.Close();
    ASSERT_EQ(tool->ListFiles(Remote(""), false), srOk) << LogDump(*tool).toStdString();
    EXPECT_TRUE(Lists(*tool, "file.txt"));
    EXPECT_EQ(tool->LogLines().filter(Messages()->strsLogConnected).size(), 2);
}

} // namespace

TEST_F(ToolOperationsTest, GetAttributesReadsARelativeOrAbsoluteName)
{
    ASSERT_EQ(tool_->ChangeAbsDir(Remote("")), srOk);
    TElSftpFileAttributes relative;
    ASSERT_EQ(tool_->GetAttributes(QStringLiteral("other.txt"), relative), srOk);
    // other.txt was written as "other", five bytes, so size 5 shows that the relative name reached
    // the file in the current folder.
    EXPECT_EQ(relative.Size, 5u);
    EXPECT_FALSE(relative.Directory);
    TElSftpFileAttributes absolute;
    ASSERT_EQ(tool_->GetAttributes(Remote("sub"), absolute), srOk);
    EXPECT_TRUE(absolute.Directory);
}

} // namespace talvo
