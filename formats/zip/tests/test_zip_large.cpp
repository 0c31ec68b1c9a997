// Large archives, made at run time in a scratch folder: more than 65,535
// entries by 7-Zip (Zip64 end record and locator), and per-entry Zip64
// values in the central directory.
#include "zip_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace talvo::zip::test {
namespace {

TEST(ZipLarge, SevenZipArchiveWithMoreThan65535EntriesOpensAndTests)
{
    ScratchDir dir;
    const int count = 65600;
    std::filesystem::create_directory(dir / "files");
    for (int i = 0; i < count; ++i)
        std::ofstream(dir.Path() / "files" / ("f" + std::to_string(i) + ".txt")) << i;
    const std::string command =
        "cd '" + (dir / "files").string() + "' && 7zz a -tzip -mx=1 ../many.zip . -bso0 -bsp0";
    ASSERT_EQ(std::system(command.c_str()), 0);

    TZipArchiver archiver;
    archiver.FileName = dir / "many.zip";
    archiver.OpenArchive();
    ASSERT_EQ(archiver.ItemCount(), std::size_t(count));
    TZipArchiveItem item;
    ASSERT_TRUE(archiver.FindFirst("f65599.txt", item, kSearchAllAttributes, ""));
    EXPECT_EQ(item.UncompressedSize, 5);
    std::size_t tested = 0;
    archiver.OnFileProgress = [&](const std::string &, double, TZipProcessOperation, TZipProgressPhase phase,
                                  bool &) { tested += phase == TZipProgressPhase::ppEnd; };
    bool failed = false;
    archiver.OnProcessFileFailure = [&](const std::string &, TZipProcessOperation, int, int,
                                        const std::string &, TZipAction &) { failed = true; };
    EXPECT_TRUE(archiver.TestFiles("*.*", kSearchAllAttributes, ""));
    EXPECT_FALSE(failed);
    EXPECT_EQ(tested, std::size_t(count));
}

// Sizes and offset carried by the Zip64 field of the central entry, the
// fixed fields holding the 0xFFFFFFFF marker.
TEST(ZipLarge, Zip64ExtraFieldValuesReplaceTheMarkers)
{
    ScratchDir dir;
    const Bytes data = {'z', 'i', 'p', '6', '4'};
    Bytes archive = CraftArchive({CraftedEntry("pad.txt", Bytes(10, 'p')), CraftedEntry("big.txt", data)});
    // Rewrite the second central entry: markers in its fixed fields and a
    // Zip64 field with the real values; the directory grows by 28 bytes.
    const std::size_t localOffset = 30 + 7 + 10;
    const std::uint32_t directoryOffset = ReadU32LE(&archive[archive.size() - 6]);
    std::size_t central = directoryOffset + 46 + 7;
    ASSERT_EQ(ReadU32LE(&archive[central]), 0x02014B50u);
    for (const std::size_t field : {20u, 24u, 42u})
        WriteU32LE(&archive[central + field], 0xFFFFFFFF);
    archive[central + 30] = 28;
    Bytes zip64 = {1, 0, 24, 0};
    for (const std::uint64_t v :
         {std::uint64_t(data.size()), std::uint64_t(data.size()), std::uint64_t(localOffset)})
        for (int b = 0; b < 8; ++b)
            zip64.push_back(Byte(v >> (8 * b)));
    archive.insert(archive.begin() + std::ptrdiff_t(central + 46 + 7), zip64.begin(), zip64.end());
    const std::size_t end = archive.size() - 22;
    WriteU32LE(&archive[end + 12], ReadU32LE(&archive[end + 12]) + 28);
    WriteAll(dir / "zip64.zip", archive);

    const auto run = ExtractLikeService(dir / "zip64.zip", dir / "out", "");
    EXPECT_EQ(run.archiveError, 0) << run.nativeError;
    EXPECT_EQ(FilesBelow(dir / "out").at("big.txt"), data);
}

} // namespace
} // namespace talvo::zip::test
