// A full account: the server's folder is a tiny file system of its own, so writes
// and new folders fail for want of space as a full quota makes them fail.
// OpenSSH reports that as a bare "failure".

#include "sftp_tool_test_support.h"

#include "session/sftp_result.h"

#include "test_peers.h"

#include <sys/mount.h>

namespace talvo {
namespace {

using testing_support::CatalogueLine;
using testing_support::LogDump;
using testing_support::PatternBytes;
using testing_support::TToolTest;
using testing_support::WriteWholeFile;

class ToolFullAccountTest : public TToolTest {
protected:
    void SetUp() override
    {
        TToolTest::SetUp();
        if (IsSkipped())
            return;
        PutServerFolder("full");
        // 64 KiB of data, and inodes for the root and one file only.
        if (::mount("tmpfs", ServerSide("full").c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=64k,nr_inodes=2") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here";
        mounted_ = true;
        testing_support::GiveToAccount(*servers_, ServerSide("full"));
    }

    void TearDown() override
    {
        if (mounted_)
            ::umount2(ServerSide("full").c_str(), MNT_DETACH);
        TToolTest::TearDown();
    }

    QString Remote(const std::string &name) const { return QString::fromStdString(RemotePath(name)); }

    bool mounted_ = false;
};

TEST_F(ToolFullAccountTest, UploadsAndNewFoldersEndInTheQuotaResult)
{
    const auto source = local_->Path() / "big.bin";
    WriteWholeFile(source, PatternBytes(512 * 1024));
    auto tool = ConnectedTool();

    struct TCase {
        const char *name;
        std::function<int()> run;
        QString line;
    };
    const TCase cases[] = {
        // Takes the last inode and fills the space.
        {"upload", [&] { return tool->UploadFile(source, Remote("full/big.bin")); },
         CatalogueLine("strsSFTP_UploadQuota", {Remote("full/big.bin")})},
        {"MakeAbsDir", [&] { return tool->MakeAbsDir(Remote("full/new")); },
         CatalogueLine("strsSFTP_MkDirQuota", {Remote("full/new")})},
        {"ForceDirectories", [&] { return tool->ForceDirectories(Remote("full/a/b")); },
         CatalogueLine("strsSFTP_MkDirQuota", {Remote("full/a/b")})},
    };
    for (const TCase &c : cases) {
        const int before = int(tool->LogLines().size());
        EXPECT_EQ(c.run(), srNoSpace) << c.name << "\n" << LogDump(*tool).toStdString();
        const QStringList added = tool->LogLines().mid(before);
        ASSERT_EQ(added.size(), 1) << c.name << "\n" << added.join(u'\n').toStdString();
        EXPECT_TRUE(added[0].endsWith(QStringLiteral(" - ") + c.line)) << added[0].toStdString();
    }
}

} // namespace
} // namespace talvo
