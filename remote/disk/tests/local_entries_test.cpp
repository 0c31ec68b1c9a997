// The local walk of a dropped folder: kinds of entries, links not followed.

#include "disk/local_entries.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

namespace fs = std::filesystem;

class LocalEntriesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The pid and the test's name keep concurrent runs and separate tests out of each other's
        // folder; TearDown removes it.
        root_ = fs::temp_directory_path() / ("local_entries_" + std::to_string(::getpid()) + "_" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_ / "sub" / "deeper");
        std::ofstream(root_ / "a.txt") << "a";
        std::ofstream(root_ / ".hidden") << "h";
        std::ofstream(root_ / "sub" / "b.txt") << "b";
        // Four regular files at three depths, one of them hidden, make the count of 4 in the first
        // test.
        std::ofstream(root_ / "sub" / "deeper" / "c.txt") << "c";
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
    bool stop_ = false;
    // The lambda reads stop_ on each call, so a test sets stop_ before calling CountFilesBelow.
    std::function<bool()> stopping_ = [this] { return stop_; };
};

TEST_F(LocalEntriesTest, CountsEveryFileAtEveryDepthHiddenOnesIncluded)
{
    EXPECT_EQ(CountFilesBelow(root_, stopping_), 4);
    EXPECT_EQ(CountFilesBelow(root_ / "sub", stopping_), 2);
    // A folder that does not exist counts as 0 rather than failing.
    EXPECT_EQ(CountFilesBelow(root_ / "missing", stopping_), 0);
}

TEST_F(LocalEntriesTest, LinksAreEntriesOfTheirOwnAndNeverWalked)
{
    // A link back to the root would make a walk that follows links endless.
    fs::create_directory_symlink(root_, root_ / "sub" / "loop");
    fs::create_symlink(root_ / "a.txt", root_ / "link.txt");
    ASSERT_EQ(::mkfifo((root_ / "pipe").c_str(), 0600), 0);

    // 7 is the four files plus the loop, link.txt and pipe: every entry that is not a folder is
    // counted, and the loop is counted once, not walked.
    EXPECT_EQ(CountFilesBelow(root_, stopping_), 7);

    // Only the root's own entries are listed, in byte order of their names, and both links and the
    // FIFO come out as Other.
    const std::vector<TLocalEntry> entries = ListLocalFolder(root_);
    std::vector<std::pair<std::string, TLocalKind>> seen;
    for (const TLocalEntry &entry : entries)
        seen.emplace_back(entry.path.filename().string(), entry.kind);
    const std::vector<std::pair<std::string, TLocalKind>> expected{
        {".hidden", TLocalKind::File}, {"a.txt", TLocalKind::File}, {"link.txt", TLocalKind::Other},
        {"pipe", TLocalKind::Other},   {"sub", TLocalKind::Folder},
    };
    EXPECT_EQ(seen, expected);
    // A link to a folder is Other, never Folder.
    EXPECT_EQ(LocalKindOf(root_ / "sub" / "loop"), TLocalKind::Other);
}

TEST_F(LocalEntriesTest, AStopEndsTheCount)
{
    stop_ = true;
    // With the stop already requested, nothing is counted.
    EXPECT_EQ(CountFilesBelow(root_, stopping_), 0);
}

} // namespace
} // namespace talvo
