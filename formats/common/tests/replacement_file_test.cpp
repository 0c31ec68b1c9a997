// Write-then-rename on real files in a private temporary folder.
#include "common/replacement_file.h"

#include "common/tests/temporary_folder.h"

#include <sys/stat.h>

#include <optional>
#include <system_error>

namespace talvo {
namespace {

class ReplacementFileTest : public testing::TTemporaryFolderTest {
protected:
    std::uint32_t Permissions(const std::filesystem::path &path) const
    {
        // Masking with perms::all keeps only the read, write and execute bits for owner, group and
        // others.
        return std::uint32_t(std::filesystem::status(path).permissions() & std::filesystem::perms::all);
    }
};

TEST_F(ReplacementFileTest, CommitReplacesTheTargetAndLeavesNothingElse)
{
    const auto target = WriteFile("restored.doc", "old");
    {
        TReplacementFile replacement(target, 0600);
        EXPECT_EQ(replacement.Path().parent_path(), folder_) << "beside the target, so the rename stays on one disk";
        ASSERT_TRUE(replacement.File().Write(AsBytes("new contents")));
        EXPECT_EQ(ReadFile(target), "old") << "untouched until the commit";
        replacement.Commit();
        // After the commit the temporary's name no longer exists, because it became the target's
        // name.
        EXPECT_FALSE(std::filesystem::exists(replacement.Path()));
    }
    EXPECT_EQ(ReadFile(target), "new contents");
    EXPECT_EQ(Permissions(target), 0600u);
    // Only the target remains in the folder.
    EXPECT_EQ(EntryCount(), 1u);
}

// The temporary's own name must fit too, however long the target's is.
TEST_F(ReplacementFileTest, TargetsWithTheLongestNamesAreReplaced)
{
    // 255 is the usual longest file name on Linux, so the temporary cannot simply add characters
    // to a name of that length.
    for (const std::size_t length : {std::size_t(1), std::size_t(230), std::size_t(255)}) {
        const std::string name(length, 'n');
        const auto target = WriteFile(name.c_str(), "old");
        {
            TReplacementFile replacement(target, 0600);
            EXPECT_EQ(replacement.Path().parent_path(), folder_) << length;
            ASSERT_TRUE(replacement.File().Write(AsBytes("new"))) << length;
            replacement.Commit();
        }
        EXPECT_EQ(ReadFile(target), "new") << length;
        // Removing the target each round means a count of 0 proves no temporary file was left
        // over.
        std::filesystem::remove(target);
        EXPECT_EQ(EntryCount(), 0u) << length;
    }
}

TEST_F(ReplacementFileTest, WithoutCommitTheTargetSurvivesAndTheTemporaryGoes)
{
    const auto target = WriteFile("restored.doc", "old");
    std::filesystem::path temporary;
    {
        TReplacementFile replacement(target, 0644);
        temporary = replacement.Path();
        ASSERT_TRUE(replacement.File().Write(AsBytes("half")));
        EXPECT_TRUE(std::filesystem::exists(temporary));
    }
    // The destructor removed the uncommitted temporary file.
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(ReplacementFileTest, TwoAtOnceInOneFolderGetTheirOwnFiles)
{
    const auto target = folder_ / "same.doc";
    // Held in an optional so it can be destroyed in the middle of the test, showing its destructor
    // leaves the other replacement's file alone.
    std::optional<TReplacementFile> first(std::in_place, target, 0600);
    TReplacementFile second(target, 0600);
    ASSERT_NE(first->Path(), second.Path());
    ASSERT_TRUE(first->File().Write(AsBytes("first")));
    ASSERT_TRUE(second.File().Write(AsBytes("second")));
    first->Commit();
    first.reset();
    EXPECT_TRUE(std::filesystem::exists(second.Path())) << "the other's temporary file is not touched";
    second.Commit();
    // The later commit replaces the earlier one's file, so the target holds "second".
    EXPECT_EQ(ReadFile(target), "second");
}

TEST_F(ReplacementFileTest, PermissionsOfTheNewFileFollowTheAskAndTheMask)
{
    // Mask 022 clears group and other write: 0666 becomes 0644 and 0600 is unchanged. The previous
    // mask is restored before the checks so later tests run with the process's own mask.
    const mode_t previous = ::umask(022);
    ReplaceFileContents(folder_ / "shared", AsBytes("s"), 0666);
    ReplaceFileContents(folder_ / "secret", AsBytes("p"), 0600);
    ::umask(previous);
    EXPECT_EQ(Permissions(folder_ / "shared"), 0644u);
    EXPECT_EQ(Permissions(folder_ / "secret"), 0600u);
}

TEST_F(ReplacementFileTest, FailuresThrowAndKeepTheOldFile)
{
    const auto keep = WriteFile("keep", "old");
    // A missing folder, and a folder standing where the file should go.
    EXPECT_THROW(ReplaceFileContents(folder_ / "missing" / "file", AsBytes("x"), 0600), std::system_error);
    std::filesystem::create_directories(folder_ / "taken" / "inside");
    // "taken" is a folder that is not empty, so renaming a file over it fails and the folder and
    // its contents stay.
    EXPECT_THROW(ReplaceFileContents(folder_ / "taken", AsBytes("x"), 0600), std::system_error);
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "taken" / "inside"));
    EXPECT_EQ(ReadFile(keep), "old");
    // Only "keep" and "taken" remain.
    EXPECT_EQ(EntryCount(), 2u) << "no temporary file left behind";
}

TEST_F(ReplacementFileTest, CommitWithoutFlushStillReplaces)
{
    const auto target = WriteFile("fast", "old");
    TReplacementFile replacement(target, 0600);
    ASSERT_TRUE(replacement.File().Write(AsBytes("new")));
    // Skipping the flush leaves it to the system, but the rename still happens before Commit
    // returns.
    replacement.Commit(TReplacementFile::TFlush::Skipped);
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(EntryCount(), 1u);
}

} // namespace
} // namespace talvo
