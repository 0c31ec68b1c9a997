// Serving a set: the chroot shows the store as "/", read-only, owned by root, with
// the manifest's server times and the files it names unreadable readable by root
// alone.

#include "account_server.h"

#include "local_tree.h"
#include "qstring_printer.h"
#include "test_servers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace talvo::testing_support {
namespace {

namespace fs = std::filesystem;

const fs::path kAccounts = fs::path(TALVO_TESTDATA_DIR) / "accounts";

TEST(AccountServer, StoreIsServedReadOnlyWithServerTimes)
{
    // TestServers gives null when the peers are not there, and the skip message ties that to not
    // running as root.
    const TTestServers *servers = TestServers();
    if (!servers)
        GTEST_SKIP() << "needs root: the test peers create an account and a chroot";
    const TAccountSet set = LoadAccountSet(kAccounts / "sample" / "manifest.json", kAccounts);
    ASSERT_EQ(ServeAccountSet(*servers, set), QString());

    EXPECT_TRUE(fs::is_regular_file(servers->chroot / "date.txt"));
    EXPECT_FALSE(fs::exists(servers->chroot / "manifest.json"));
    for (const auto &file : set.remoteFiles) {
        // mid(1) drops the SFTP path's leading '/' so that EntryAt reads the path relative to the
        // chroot.
        const auto entry = EntryAt(servers->chroot, file.path.mid(1));
        ASSERT_TRUE(entry) << file.path.toStdString();
        EXPECT_EQ(entry->mtime, file.serverMtime) << file.path.toStdString();
    }
    // Each entry ReadTree lists must belong to root and have no write bit for anyone, which is
    // what the 0222 mask checks.
    for (const auto &[path, entry] : ReadTree(servers->chroot)) {
        struct stat info {};
        // lstat, not stat, so that a symlink is checked itself rather than its target.
        ASSERT_EQ(::lstat((servers->chroot / path.toStdString()).c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 0u) << path.toStdString();
        EXPECT_EQ(info.st_mode & 0222, 0u) << path.toStdString();
    }
}

TEST(AccountServer, NamedFileMissingFromTheStoreIsAnError)
{
    const TTestServers *servers = TestServers();
    if (!servers)
        GTEST_SKIP() << "needs root: the test peers create an account and a chroot";
    TAccountSet set = LoadAccountSet(kAccounts / "hostile-sample" / "manifest.json", kAccounts);
    // A path that is absent from the store makes utimensat fail, and ServeAccountSet reports that
    // path by name.
    set.remoteFiles.push_back({QStringLiteral("/votrecompte/absent.fic"), 0});
    EXPECT_EQ(ServeAccountSet(*servers, set),
              QStringLiteral("remote_files names /votrecompte/absent.fic, which the set does not hold"));
}

TEST(AccountServer, FilesNamedUnreadableAreReadableByRootAlone)
{
    const TTestServers *servers = TestServers();
    if (!servers)
        GTEST_SKIP() << "needs root: the test peers create an account and a chroot";
    TAccountSet set = LoadAccountSet(kAccounts / "extra" / "unreadable-dir-case" / "manifest.json", kAccounts);
    ASSERT_EQ(set.unreadableFiles.size(), 1);
    ASSERT_EQ(ServeAccountSet(*servers, set), QString());
    const fs::path unreadable = servers->chroot / set.unreadableFiles[0].mid(1).toStdString();
    // The named file keeps owner read alone, while a file next to it keeps the read-only mode that
    // every other file gets.
    EXPECT_EQ(fs::status(unreadable).permissions(), fs::perms::owner_read);
    EXPECT_EQ(fs::status(unreadable.parent_path() / "DATET40E650D2FBA375F3-brouillon 1.txt.bkp").permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    // Serving the set again with one more absent name shows that the unreadable pass also reports
    // names the store lacks.
    set.unreadableFiles.append(QStringLiteral("/votrecompte/absent.fic"));
    EXPECT_EQ(ServeAccountSet(*servers, set),
              QStringLiteral("unreadable_files names /votrecompte/absent.fic, which the set does not hold"));
}

} // namespace
} // namespace talvo::testing_support
