// Hostile entry names and link entries are refused with an error and write
// nothing, inside or outside the destination; ordinary entries beside them
// still extract.
#include "zip_test_support.h"

#include <gtest/gtest.h>

namespace talvo::zip::test {
namespace {

// Copies the string's characters as bytes, with no terminating zero.
Bytes Text(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}

// Names passed to the failure callback in the order they came, and the native error of each at the
// matching position.
struct Outcome {
    std::vector<std::string> refused;
    std::vector<int> nativeErrors;
};

// Opens the archive and extracts everything into dest, answering each failure with fxaIgnore so
// the remaining entries are still tried; the extraction call is expected to return true despite
// the refusals.
Outcome ExtractIgnoringFailures(const std::filesystem::path &archive, const std::filesystem::path &dest)
{
    Outcome outcome;
    TZipArchiver archiver;
    archiver.FileName = archive;
    archiver.BaseDir = dest;
    archiver.OnProcessFileFailure = [&](const std::string &name, TZipProcessOperation, int native, int,
                                        const std::string &, TZipAction &action) {
        outcome.refused.push_back(name);
        outcome.nativeErrors.push_back(native);
        action = TZipAction::fxaIgnore;
    };
    archiver.OpenArchive();
    EXPECT_TRUE(archiver.ExtractFiles("*.*", kSearchAllAttributes, ""));
    return outcome;
}

TEST(ZipHostileNames, NothingIsWrittenOutsideTheDestination)
{
    ScratchDir root;
    const auto dest = root / "dest/inner";
    std::filesystem::create_directories(dest);
    std::filesystem::create_directory(root / "outside");
    std::filesystem::create_directory_symlink(root / "outside", dest / "escape");
    // An absolute name that points inside the scratch root, so a write there would be caught by
    // the file count below.
    const std::string absolute = (root / "absolute.txt").string();

    const std::vector<std::string> hostile = {
        "../x",
        "..\\x",
        "../../x",
        "a/../../x",
        "/etc/talvo-zip-test-x",
        absolute,
        "C:x",
        "C:\\x",
        "\\\\server\\share\\x",
        "a//x",
        "./x",
        "escape/through-link.txt",
    };
    std::vector<CraftedEntry> entries = {CraftedEntry("good.txt", Text("good"))};
    for (const auto &name : hostile)
        entries.emplace_back(name, Text("evil"));
    // Unix file types sit in the upper mode bits: 0120000 marks a symbolic link and 0010000 a
    // FIFO; 0106755 is a regular file with set-uid and set-gid over 0755 permissions.
    entries.push_back(CraftedEntry("link", Text("../../outside")).UnixMode(0120777));
    entries.push_back(CraftedEntry("fifo", Text("")).UnixMode(0010644));
    entries.push_back(CraftedEntry("setid.txt", Text("plain")).UnixMode(0106755));
    WriteAll(root / "hostile.zip", CraftArchive(entries));

    const auto outcome = ExtractIgnoringFailures(root / "hostile.zip", dest);
    // Refusals are expected in archive order: the twelve hostile names, then link and fifo;
    // setid.txt is not among them.
    auto expectedRefused = hostile;
    expectedRefused.push_back("link");
    expectedRefused.push_back("fifo");
    EXPECT_EQ(outcome.refused, expectedRefused);
    // Native error 19 is the "Cannot create file" error of the error table.
    for (const int native : outcome.nativeErrors)
        EXPECT_TRUE(native == 19 || native == 20) << native;

    const auto files = FilesBelow(root.Path());
    // Only the archive, good.txt and setid.txt may exist anywhere under the root, which covers
    // both outside and the absolute path.
    EXPECT_EQ(files.size(), 3u);
    EXPECT_TRUE(files.count("hostile.zip"));
    EXPECT_EQ(files.at("dest/inner/good.txt"), Text("good"));
    EXPECT_EQ(files.at("dest/inner/setid.txt"), Text("plain"));
    // This path lies outside the scratch root, so the file count cannot see it and it is checked
    // on its own.
    EXPECT_FALSE(std::filesystem::exists("/etc/talvo-zip-test-x"));
    EXPECT_FALSE(std::filesystem::is_symlink(dest / "link"));

    // Set-id and sticky bits are never applied; the permissions are.
    const auto mode = std::filesystem::status(dest / "setid.txt").permissions();
    EXPECT_EQ(mode & (std::filesystem::perms::set_uid | std::filesystem::perms::set_gid |
                      std::filesystem::perms::sticky_bit),
              std::filesystem::perms::none);
    EXPECT_EQ(mode & std::filesystem::perms::all, std::filesystem::perms(0755));
}

// A read-only entry (DOS attribute 0x01) comes out without write permission
// and still replaces a read-only file of its name (ReplaceReadOnly).
TEST(ZipHostileNames, ReadOnlyItemReplacesAReadOnlyTarget)
{
    ScratchDir root;
    // 0x21 is the read-only bit together with the archive bit 0x20.
    WriteAll(root / "ro.zip", CraftArchive({CraftedEntry("ro.txt", Text("new")).Attributes(0x21)}));
    std::filesystem::create_directory(root / "out");
    WriteAll(root / "out" / "ro.txt", Text("old"));
    // The existing target is made read-only, and the test expects it to be replaced anyway.
    std::filesystem::permissions(root / "out" / "ro.txt", std::filesystem::perms(0444));
    const auto run = ExtractLikeService(root / "ro.zip", root / "out", "");
    EXPECT_EQ(run.archiveError, 0);
    EXPECT_EQ(ReadAll(root / "out" / "ro.txt"), Text("new"));
    const auto mode = std::filesystem::status(root / "out" / "ro.txt").permissions();
    EXPECT_EQ(mode & std::filesystem::perms::owner_write, std::filesystem::perms::none);
}

} // namespace
} // namespace talvo::zip::test
