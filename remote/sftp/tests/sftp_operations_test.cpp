// Every remote operation, its result and its failures, against the real sshd.

#include "sftp/sftp_error.h"
#include "test_servers.h"

#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/stat.h>

namespace talvo {
namespace {

using testing_support::ReadWholeFile;
using testing_support::TServerTest;
using testing_support::WriteWholeFile;
namespace fs = std::filesystem;

// Each test folder holds, beside what the account owns, things only root may touch:
//   file.txt        the account's file, "hello"
//   sub/            the account's folder
//   locked/         root's folder, readable: nothing can be created or removed inside
//   locked/in.txt   root's file
//   closed/         root's folder that the account cannot even list
//   secret.bin      root's file that the account cannot read
class OperationTest : public TServerTest {
protected:
    // The account's items go through PutServerFile and PutServerFolder. The root-owned items are
    // made straight with std::filesystem from the test process, as the class comment describes.
    // The client is opened last, so every test starts on a live session.
    void SetUp() override
    {
        TServerTest::SetUp();
        if (IsSkipped())
            return;
        PutServerFile("file.txt", "hello");
        PutServerFolder("sub");
        // Created with default permissions: the account can list it and read in.txt, but not add
        // or remove entries.
        fs::create_directory(ServerSide("locked"));
        WriteWholeFile(ServerSide("locked/in.txt"), "root's");
        fs::create_directory(ServerSide("closed"));
        // owner_all alone is 0700, so group and others get no read, write or search permission and
        // the account cannot list the folder.
        fs::permissions(ServerSide("closed"), fs::perms::owner_all);
        WriteWholeFile(ServerSide("secret.bin"), "root's");
        // This leaves 0600: only the owner can read it, so a download by the account must be
        // refused.
        fs::permissions(ServerSide("secret.bin"), fs::perms::owner_read | fs::perms::owner_write);
        // The client is opened only after the whole tree exists, so the listing test sees every
        // entry.
        Configure(client_);
        client_.Open();
    }

    TSFTPClientComponent client_;
};

TEST_F(OperationTest, ListingGivesNamesLongNamesAndAttributes)
{
    // A sparse file past 4 GiB, with a known time and mode.
    const auto big = ServerSide("big.bin");
    // Writing an empty file and then resizing it gives a sparse file. 5ULL << 30 is 5368709120
    // bytes, a size that does not fit in 32 bits.
    WriteWholeFile(big, "");
    fs::resize_file(big, 5ULL << 30);
    ::chmod(big.c_str(), 0640);
    // The first entry is the access time and the second the modification time, both 1600000000
    // seconds with 0 nanoseconds.
    const timespec times[2] = {{1600000000, 0}, {1600000000, 0}};
    ::utimensat(AT_FDCWD, big.c_str(), times, 0);

    // RemotePath("") is the test's own folder.
    const auto entries = client_.ListDirectory(RemotePath(""));
    std::map<std::string, TElSftpFileInfo> byName;
    // Entries are keyed by name, so a duplicate would collapse into one map entry. Only the size
    // check below would catch it.
    for (const auto &entry : entries)
        byName[entry.Name] = entry;
    // The eight names are ".", "..", the six items made in SetUp and big.bin.
    for (const char *name : {".", "..", "file.txt", "sub", "locked", "closed", "secret.bin", "big.bin"})
        EXPECT_EQ(byName.count(name), 1u) << name;
    // Exactly eight entries, together with one per expected name, means nothing extra was listed
    // and nothing was listed twice.
    EXPECT_EQ(entries.size(), 8u);

    const auto &bigEntry = byName["big.bin"].Attributes;
    EXPECT_EQ(bigEntry.Size, 5ULL << 30);
    EXPECT_EQ(bigEntry.ModificationTime, 1600000000);
    // The mask 07777 keeps only the permission, set-id and sticky bits, dropping any file-type
    // bits the attributes carry.
    EXPECT_EQ(bigEntry.Permissions & 07777, 0640u);
    EXPECT_FALSE(bigEntry.Directory);
    EXPECT_TRUE(byName["sub"].Attributes.Directory);
    // Mode 0640 on a regular file reads as "-" for the type, "rw-" for the owner, "r--" for the
    // group and "---" for others, which gives "-rw-r-----".
    EXPECT_TRUE(byName["big.bin"].LongName.starts_with("-rw-r-----")) << byName["big.bin"].LongName;
    // The space before the name makes sure the long name ends with the whole file name, not just a
    // suffix of it.
    EXPECT_TRUE(byName["big.bin"].LongName.ends_with(" big.bin")) << byName["big.bin"].LongName;
}

TEST_F(OperationTest, AttributesExistsAndAbsolutePath)
{
    const auto attributes = client_.RequestAttributes(RemotePath("file.txt"));
    // "hello" is 5 bytes.
    EXPECT_EQ(attributes.Size, 5u);
    EXPECT_FALSE(attributes.Directory);
    EXPECT_TRUE(client_.RequestAttributes(RemotePath("sub")).Directory);
    EXPECT_TRUE(client_.Exists(RemotePath("file.txt")));
    // A missing path must give false rather than throw.
    EXPECT_FALSE(client_.Exists(RemotePath("missing")));
    // The server resolves the ".." step, so the result equals the plain path of file.txt.
    EXPECT_EQ(client_.RequestAbsolutePath(RemotePath("sub/../file.txt")), RemotePath("file.txt"));
    // The test expects a relative name to be resolved directly under "/".
    EXPECT_EQ(client_.RequestAbsolutePath("votrecompte"), "/votrecompte");
}

TEST_F(OperationTest, MakeRenameRemoveAndOpenAFolder)
{
    client_.MakeDirectory(RemotePath("made"));
    EXPECT_TRUE(fs::is_directory(ServerSide("made")));
    // Opening the new folder must succeed before it is used as a rename target.
    client_.OpenDirectory(RemotePath("made"));
    // The rename moves the file into the new folder under a new name, so both path parts change at
    // once.
    client_.RenameFile(RemotePath("file.txt"), RemotePath("made/renamed.txt"));
    EXPECT_EQ(ReadWholeFile(ServerSide("made/renamed.txt")), "hello");
    client_.RemoveFile(RemotePath("made/renamed.txt"));
    EXPECT_FALSE(fs::exists(ServerSide("made/renamed.txt")));
    // A run of successful operations leaves the session usable.
    EXPECT_TRUE(client_.Active());
}

// One row of the failure table: the test name, the call that must fail, and the failure it must be
// classified as.
struct TFailureCase {
    const char *name;
    // `at`: the test's remote folder; `local`: its local scratch folder.
    std::function<void(TSFTPClientComponent &, const std::string &at, const fs::path &local)> operation;
    TSftpFailure failure;
};

class OperationFailureTest : public OperationTest, public testing::WithParamInterface<TFailureCase> {};

TEST_P(OperationFailureTest, GivesTheClassifiedFailureAndKeepsTheConnection)
{
    try {
        // The test folder is passed as `at` and the local scratch folder as `local`, so the table
        // lambdas build every path from these two.
        GetParam().operation(client_, RemotePath(""), local_->Path());
        FAIL() << "the operation succeeded";
    } catch (const ESftpError &error) {
        // On a mismatch, both the fixed text and the server's detail are printed to show what the
        // server actually said.
        EXPECT_EQ(error.Failure(), GetParam().failure) << error.what() << " / " << error.Detail();
        // what() must be exactly the fixed text for the classified failure. Anything the server
        // itself reported is kept apart, in Detail().
        EXPECT_EQ(error.what(), FailureText(GetParam().failure));
    }
    EXPECT_TRUE(client_.Active()) << "a refused operation leaves the connection usable";
    // A successful Exists after the failure proves the session still answers requests.
    EXPECT_TRUE(client_.Exists(RemotePath("file.txt")));
}

using F = TSftpFailure;
using C = TSFTPClientComponent;
using P = fs::path;

INSTANTIATE_TEST_SUITE_P(Table, OperationFailureTest,
                         testing::Values(TFailureCase{"AttributesOfMissing",
                                                      [](C &c, const std::string &at, const P &) {
                                                          c.RequestAttributes(at + "/no");
                                                      },
                                                      F::NoSuchFile},
                                         TFailureCase{"ListMissing",
                                                      [](C &c, const std::string &at, const P &) {
                                                          c.ListDirectory(at + "/no");
                                                      },
                                                      F::NoSuchFile},
                                         TFailureCase{"ListAFile",
                                                      [](C &c, const std::string &at, const P &) {
                                                          // Listing a regular file is expected to be
                                                          // classified as NoSuchFile, the same as a missing
                                                          // path.
                                                          c.ListDirectory(at + "/file.txt");
                                                      },
                                                      F::NoSuchFile},
                                         TFailureCase{"ListUnreadable",
                                                      [](C &c, const std::string &at, const P &) {
                                                          // closed is 0700 and owned by root, so the account
                                                          // lacks the read permission needed to list it.
                                                          c.ListDirectory(at + "/closed");
                                                      },
                                                      F::PermissionDenied},
                                         TFailureCase{"OpenMissingFolder",
                                                      [](C &c, const std::string &at, const P &) {
                                                          c.OpenDirectory(at + "/no");
                                                      },
                                                      F::NoSuchFile},
                                         TFailureCase{"RemoveMissing",
                                                      [](C &c, const std::string &at, const P &) {
                                                          c.RemoveFile(at + "/no");
                                                      },
                                                      F::NoSuchFile},
                                         TFailureCase{"RemoveInLocked",
                                                      [](C &c, const std::string &at, const P &) {
                                                          // in.txt can be read, but removing it needs write
                                                          // permission on locked, which the account lacks.
                                                          c.RemoveFile(at + "/locked/in.txt");
                                                      },
                                                      F::PermissionDenied},
                                         TFailureCase{"RemoveAFolder",
                                                      [](C &c, const std::string &at, const P &) {
                                                          // Removing a folder as a file gives only the generic
                                                          // Failure, not a more specific class.
                                                          c.RemoveFile(at + "/sub");
                                                      },
                                                      F::Failure},
                                         TFailureCase{"RenameMissing",
                                                      [](C &c, const std::string &at, const P &) {
                                                          c.RenameFile(at + "/no", at + "/new");
                                                      },
                                                      F::NoSuchFile},
                                         TFailureCase{"RenameOntoExisting",
                                                      [](C &c, const std::string &at, const P &) {
                                                          // The target secret.bin already exists and is
                                                          // root's. The table expects the generic Failure
                                                          // here, not PermissionDenied.
                                                          c.RenameFile(at + "/file.txt", at + "/secret.bin");
                                                      },
                                                      F::Failure},
                                         TFailureCase{"RenameIntoLocked",
                                                      [](C &c, const std::string &at, const P &) {
                                                          c.RenameFile(at + "/file.txt",
                                                                       at + "/locked/file.txt");
                                                      },
                                                      F::PermissionDenied},
                                         TFailureCase{"MakeExisting",
                                                      [](C &c, const std::string &at, const P &) {
                                                          // sub already exists; the table expects the generic
                                                          // Failure.
                                                          c.MakeDirectory(at + "/sub");
                                                      },
                                                      F::Failure},
                                         TFailureCase{"MakeInMissing",
                                                      [](C &c, const std::string &at, const P &) {
                                                          // The parent folder "no" is missing, so the result
                                                          // is NoSuchFile rather than PermissionDenied.
                                                          c.MakeDirectory(at + "/no/new");
                                                      },
                                                      F::NoSuchFile},
                                         TFailureCase{"MakeInLocked",
                                                      [](C &c, const std::string &at, const P &) {
                                                          c.MakeDirectory(at + "/locked/new");
                                                      },
                                                      F::PermissionDenied},
                                         TFailureCase{"DownloadMissing",
                                                      [](C &c, const std::string &at, const P &local) {
                                                          c.DownloadFile(at + "/no", local / "x",
                                                                         TTransferMode::Overwrite);
                                                      },
                                                      F::NoSuchFile},
                                         TFailureCase{"DownloadUnreadable",
                                                      [](C &c, const std::string &at, const P &local) {
                                                          c.DownloadFile(at + "/secret.bin", local / "x",
                                                                         TTransferMode::Overwrite);
                                                      },
                                                      F::PermissionDenied},
                                         TFailureCase{"DownloadIntoMissingLocalFolder",
                                                      [](C &c, const std::string &at, const P &local) {
                                                          // The remote file is fine; only the local parent
                                                          // folder is missing. That is LocalNotFound, a
                                                          // local-side failure distinct from the remote
                                                          // NoSuchFile.
                                                          c.DownloadFile(at + "/file.txt", local / "no" / "x",
                                                                         TTransferMode::Overwrite);
                                                      },
                                                      F::LocalNotFound},
                                         TFailureCase{"UploadIntoMissingFolder",
                                                      [](C &c, const std::string &at, const P &local) {
                                                          // The local source is written first, so the only
                                                          // failure left is the missing remote folder.
                                                          WriteWholeFile(local / "up", "data");
                                                          c.UploadFile(local / "up", at + "/no/up",
                                                                       TTransferMode::Overwrite);
                                                      },
                                                      F::NoSuchFile},
                                         TFailureCase{"UploadIntoLocked",
                                                      [](C &c, const std::string &at, const P &local) {
                                                          // The local source exists here too; only the
                                                          // root-owned target folder can refuse the upload.
                                                          WriteWholeFile(local / "up", "data");
                                                          c.UploadFile(local / "up", at + "/locked/up",
                                                                       TTransferMode::Overwrite);
                                                      },
                                                      F::PermissionDenied},
                                         TFailureCase{"UploadMissingLocalFile",
                                                      [](C &c, const std::string &at, const P &local) {
                                                          // local/"no" is never created, so the upload fails
                                                          // on the local side before anything reaches the
                                                          // server.
                                                          c.UploadFile(local / "no", at + "/up",
                                                                       TTransferMode::Overwrite);
                                                      },
                                                      F::LocalNotFound}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(OperationTest, AFailedDownloadLeavesTheLocalFileAlone)
{
    const auto local = local_->Path() / "keep.txt";
    WriteWholeFile(local, "the user's copy");
    // Even with Overwrite, the existing local file must not be truncated when the remote file
    // cannot be opened.
    EXPECT_THROW(client_.DownloadFile(RemotePath("no"), local, TTransferMode::Overwrite), ESftpError);
    EXPECT_EQ(ReadWholeFile(local), "the user's copy");
}

} // namespace
} // namespace talvo
