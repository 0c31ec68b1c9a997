// Fetching a state file from the session's start folder of the test sshd:
// the name compared exactly, the size bound, and the failures that give
// nothing.
#include "account_state/account_file_fetch.h"

#include "sftp_tool_test_support.h"

#include <QTemporaryDir>

namespace talvo {
namespace {

namespace fs = std::filesystem;
using testing_support::TToolTest;
using testing_support::WriteWholeFile;

// Each fetch uses a fresh tool and the scratch folder. Every file or folder a test puts in the
// chroot's root is recorded so that TearDown removes it.
class AccountFileFetch : public TToolTest {
protected:
    void TearDown() override
    {
        // Only when servers_ is set: the Put helpers dereference it, so nothing was made without
        // it.
        if (servers_)
            for (const fs::path &made : made_)
                fs::remove_all(made);
        TToolTest::TearDown();
    }

    // A file or folder in the folder sessions start in (the chroot's root).
    void PutStartFile(const std::string &name, const std::string &content)
    {
        // Recorded before writing, so a half-written file is still removed.
        made_.push_back(servers_->chroot / name);
        WriteWholeFile(made_.back(), content);
    }
    void PutStartFolder(const std::string &name)
    {
        made_.push_back(servers_->chroot / name);
        fs::create_directory(made_.back());
    }

    std::optional<QByteArray> Fetch(const QString &name, const QString &password)
    {
        std::unique_ptr<TSFTPTool> tool = MakeTool(DirectSettings());
        const TAccountLogin account{QStringLiteral("127.0.0.1"), QString::fromStdString(servers_->user), password};
        return FetchAccountFile(*tool, account, name, scratch_.path());
    }
    // Uses the test server's right password; the two-argument form lets a test make the connection
    // fail.
    std::optional<QByteArray> Fetch(const QString &name)
    {
        return Fetch(name, QString::fromStdString(servers_->password));
    }

    QTemporaryDir scratch_;
    std::vector<fs::path> made_;
};

TEST_F(AccountFileFetch, SmallFileAndTheCapItself)
{
    PutStartFile("date.txt", "15-09-2026\r\n");
    // Exactly kAccountFileCap bytes must still come back whole; the next test shows one byte more
    // gives none.
    PutStartFile("quota.xml", std::string(kAccountFileCap, 'x'));
    EXPECT_EQ(Fetch(QStringLiteral("date.txt")), QByteArray("15-09-2026\r\n"));
    EXPECT_EQ(Fetch(QStringLiteral("quota.xml")), QByteArray(kAccountFileCap, 'x'));
    // The scratch files are gone.
    EXPECT_TRUE(QDir(scratch_.path()).isEmpty());
}

TEST_F(AccountFileFetch, WhatGivesNothing)
{
    PutStartFile("quota.xml", std::string(kAccountFileCap + 1, 'x'));
    // Only "DATE.TXT" exists, so asking for "date.txt" tests the exact name. With a wrong
    // password, even the existing name gives none.
    PutStartFile("DATE.TXT", "15-09-2026");
    PutStartFolder("date.tvd");
    EXPECT_EQ(Fetch(QStringLiteral("quota.xml")), std::nullopt) << "larger than the cap";
    EXPECT_EQ(Fetch(QStringLiteral("date.txt")), std::nullopt) << "names differ in letter case";
    EXPECT_EQ(Fetch(QStringLiteral("date.tvd")), std::nullopt) << "a folder";
    EXPECT_EQ(Fetch(QStringLiteral("DATE.TXT"), QStringLiteral("wrong")), std::nullopt) << "no connection";
    // Failed fetches leave no scratch files either.
    EXPECT_TRUE(QDir(scratch_.path()).isEmpty());
}

} // namespace
} // namespace talvo
