// Large archives written at run time in a scratch folder and removed after:
// more than 65,535 entries, and more than 4 GiB (a sparse source stored, so
// the run stays short), each checked by 7-Zip and by the archiver's reader.
#include "zip_test_support.h"

#include "zip/zip_records.h"

#include <gtest/gtest.h>

#include <fstream>

namespace talvo::zip::test {
namespace {

TZipEndRecord EndRecordOf(const std::filesystem::path &archive)
{
    std::ifstream in(archive, std::ios::binary);
    in.seekg(-std::streamoff(kEndRecordSize), std::ios::end);
    Byte raw[kEndRecordSize];
    in.read(reinterpret_cast<char *>(raw), sizeof raw);
    ByteCursor cursor(ByteSpan(raw).subspan(4));
    return ReadEndRecord(cursor);
}

bool TestsClean(const std::filesystem::path &archive, std::size_t &tested)
{
    TZipArchiver reader;
    reader.FileName = archive;
    reader.OpenArchive();
    bool failed = false;
    reader.OnProcessFileFailure = [&](const std::string &, TZipProcessOperation, int, int,
                                      const std::string &, TZipAction &) { failed = true; };
    reader.OnFileProgress = [&](const std::string &, double, TZipProcessOperation, TZipProgressPhase phase,
                                bool &) { tested += phase == TZipProgressPhase::ppEnd; };
    return reader.TestFiles("*.*", kSearchAllAttributes, "") && !failed;
}

TEST(ZipAddLarge, MoreThan65535EntriesGetTheZip64EndRecords)
{
    ScratchDir dir;
    const std::size_t count = 65600;
    std::filesystem::create_directory(dir / "files");
    for (std::size_t i = 0; i < count; ++i)
        std::ofstream(dir.Path() / "files" / ("f" + std::to_string(i) + ".txt")) << i;
    TZipArchiver archiver;
    archiver.Zip64Mode = TZip64Mode::zmAuto;
    archiver.Options.Recurse = false;
    archiver.SetCompressionMode(1);
    archiver.FileName = dir / "many.zip";
    archiver.OpenArchive();
    archiver.BaseDir = dir / "files";
    ASSERT_TRUE(archiver.AddFiles("*.txt", kSearchAllAttributes, ""));
    archiver.CloseArchive();

    EXPECT_EQ(EndRecordOf(dir / "many.zip").totalEntries, 0xFFFF);
    EXPECT_EQ(RunCommand("7zz t " + Quoted(dir / "many.zip")), 0);
    std::size_t tested = 0;
    EXPECT_TRUE(TestsClean(dir / "many.zip", tested));
    EXPECT_EQ(tested, count);
}

// The source holds 0xFFFFFFFF bytes and more: Zip64 sizes; the entry after
// it starts beyond 4 GiB: a Zip64 offset; so does the directory.
TEST(ZipAddLarge, ArchiveOver4GiBCarriesZip64SizesAndOffsets)
{
    ScratchDir dir;
    std::filesystem::create_directory(dir / "src");
    const std::uint64_t bigSize = (std::uint64_t(4) << 30) + 65536;
    std::ofstream(dir.Path() / "src" / "big.bin").close();
    std::filesystem::resize_file(dir / "src" / "big.bin", bigSize);
    WriteAll(dir / "src" / "z.txt", Bytes{'e', 'n', 'd', '\n'});

    TZipArchiver archiver;
    archiver.Zip64Mode = TZip64Mode::zmAuto;
    archiver.Options.Recurse = false;
    archiver.Options.FlushBuffers = false; // durability is not what this test is about
    archiver.SetCompressionMode(0);
    archiver.FileName = dir / "big.zip";
    archiver.OpenArchive();
    archiver.BaseDir = dir / "src";
    ASSERT_TRUE(archiver.AddFiles("*", kSearchAllAttributes, ""));
    archiver.CloseArchive();
    std::filesystem::remove(dir / "src" / "big.bin");

    EXPECT_GT(std::filesystem::file_size(dir / "big.zip"), bigSize);
    EXPECT_EQ(EndRecordOf(dir / "big.zip").directoryOffset, kZip64Marker32);
    EXPECT_EQ(RunCommand("7zz t " + Quoted(dir / "big.zip")), 0);

    TZipArchiver reader;
    reader.FileName = dir / "big.zip";
    reader.OpenArchive();
    TZipArchiveItem item;
    ASSERT_TRUE(reader.FindFirst("big.bin", item, kSearchAllAttributes, ""));
    EXPECT_EQ(std::uint64_t(item.UncompressedSize), bigSize);
    EXPECT_EQ(std::uint64_t(item.CompressedSize), bigSize);
    reader.CloseArchive();
    std::size_t tested = 0;
    EXPECT_TRUE(TestsClean(dir / "big.zip", tested));
    EXPECT_EQ(tested, 2u);
}

} // namespace
} // namespace talvo::zip::test
