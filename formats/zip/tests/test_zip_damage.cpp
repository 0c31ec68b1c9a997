// Damaged archives: a lost end record is rebuilt from the local headers,
// corrupt data end as error 8 without leaving a partial file, and no declared
// length is trusted beyond what the archive holds.
#include "zip_test_support.h"

#include "zip/zip_records.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

namespace talvo::zip::test {
namespace {

const std::string kPassword = "Secret123";

// Offset of the first record with this signature whose name (at nameAt)
// is `name`.
std::size_t RecordOffset(const Bytes &archive, std::uint32_t signature, std::size_t nameAt,
                         const std::string &name)
{
    for (std::size_t i = 0; i + nameAt + name.size() <= archive.size(); ++i) {
        if (ReadU32LE(&archive[i]) == signature &&
            std::equal(name.begin(), name.end(), archive.begin() + std::ptrdiff_t(i + nameAt)))
            return i;
    }
    ADD_FAILURE() << "no record for " << name;
    return 0;
}

std::size_t DataOffset(const Bytes &archive, const std::string &name)
{
    const std::size_t local = RecordOffset(archive, kLocalHeaderSignature, 30, name);
    return local + 30 + (archive[local + 26] | archive[local + 27] << 8) +
           (archive[local + 28] | archive[local + 29] << 8);
}

Bytes Source(const std::string &name)
{
    return ReadAll(FixtureDir() / "src" / name);
}

TEST(ZipDamage, CutEndRecordIsRebuiltFromLocalHeaders)
{
    ScratchDir dir;
    Bytes archive = ReadAll(FixtureDir() / "7zz_deflate.zip");
    archive.resize(archive.size() - 10);
    WriteAll(dir / "cut.zip", archive);

    TZipArchiver probe;
    probe.FileName = dir / "cut.zip";
    EXPECT_TRUE(probe.IsValidArchiveFile()) << "rebuilt and tested entry by entry";

    const auto run = ExtractLikeService(dir / "cut.zip", dir / "out", "");
    EXPECT_TRUE(run.completed);
    EXPECT_EQ(run.archiveError, 0) << run.failedItem;
    const auto files = FilesBelow(dir / "out");
    EXPECT_EQ(files.at("alpha.txt"), Source("alpha.txt"));
    EXPECT_EQ(files.at("beta.bin"), Source("beta.bin"));
    EXPECT_EQ(files.at("sub/gamma.txt"), Source("sub/gamma.txt"));
    // Without a descriptor a zero-length entry cannot be told from a folder.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "out" / "empty.txt"));
}

TEST(ZipDamage, RebuildTakesSizesAndCrcFromDataDescriptors)
{
    ScratchDir dir;
    Bytes archive = ReadAll(FixtureDir() / "infozip_classic.zip");
    archive.resize(archive.size() - 30);
    WriteAll(dir / "cut.zip", archive);
    const auto run = ExtractLikeService(dir / "cut.zip", dir / "out", kPassword);
    EXPECT_EQ(run.archiveError, 0) << run.failedItem;
    const auto files = FilesBelow(dir / "out");
    ASSERT_EQ(files.size(), 3u);
    for (const char *name : {"alpha.txt", "beta.bin", "empty.txt"})
        EXPECT_EQ(files.at(name), Source(name)) << name;
}

TEST(ZipDamage, TrailingGarbageMakesTheReaderRebuild)
{
    ScratchDir dir;
    Bytes archive = ReadAll(FixtureDir() / "7zz_aes256.zip");
    for (const char c : std::string("trailing garbage"))
        archive.push_back(Byte(c));
    WriteAll(dir / "tail.zip", archive);
    const auto run = ExtractLikeService(dir / "tail.zip", dir / "out", kPassword);
    EXPECT_EQ(run.archiveError, 0) << run.failedItem;
    EXPECT_EQ(FilesBelow(dir / "out").at("beta.bin"), Source("beta.bin"));
}

// The end record counts only when its comment ends exactly at the end of
// the file. A zero-length entry shows which way the directory was read: from
// the directory it is a file, rebuilt from its local header a folder.
TEST(ZipDamage, CommentMustEndAtTheEndOfTheFile)
{
    ScratchDir dir;
    Bytes archive = ReadAll(FixtureDir() / "7zz_deflate.zip");
    const std::string comment = "archive comment";
    archive[archive.size() - 2] = Byte(comment.size());
    archive.insert(archive.end(), comment.begin(), comment.end());
    WriteAll(dir / "comment.zip", archive);
    ExtractLikeService(dir / "comment.zip", dir / "read", "");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "read" / "empty.txt"));

    archive.push_back('!');
    WriteAll(dir / "garbage.zip", archive);
    ExtractLikeService(dir / "garbage.zip", dir / "rebuilt", "");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "rebuilt" / "empty.txt"));
    EXPECT_EQ(ReadAll(dir / "rebuilt" / "alpha.txt"), Source("alpha.txt"));
}

// Bytes before the first entry that the stored offsets do not count (a
// self-extracting stub) are found from the first local header.
TEST(ZipDamage, StubBeforeTheFirstEntryIsAddedToTheOffsets)
{
    ScratchDir dir;
    Bytes archive(1000, 'S');
    const Bytes original = ReadAll(FixtureDir() / "7zz_stored.zip");
    archive.insert(archive.end(), original.begin(), original.end());
    WriteAll(dir / "stub.zip", archive);
    const auto run = ExtractLikeService(dir / "stub.zip", dir / "out", "");
    EXPECT_EQ(run.archiveError, 0) << run.failedItem;
    const auto files = FilesBelow(dir / "out");
    EXPECT_EQ(files.at("beta.bin"), Source("beta.bin"));
    EXPECT_EQ(files.at("sub/gamma.txt"), Source("sub/gamma.txt"));
    EXPECT_TRUE(files.count("empty.txt"));
}

// The second entry fails its check: the first stays, the failing one leaves
// no partial file and an existing file of its name is untouched.
TEST(ZipDamage, FlippedDataByteFailsWithError8AndKeepsEarlierFiles)
{
    for (const char *fixture : {"7zz_stored.zip", "7zz_zipcrypto.zip", "7zz_aes128.zip"}) {
        ScratchDir dir;
        Bytes archive = ReadAll(FixtureDir() / fixture);
        archive[DataOffset(archive, "beta.bin") + 40000] ^= 0x01;
        WriteAll(dir / "flipped.zip", archive);
        std::filesystem::create_directory(dir / "out");
        const Bytes previous = {'k', 'e', 'e', 'p'};
        WriteAll(dir / "out" / "beta.bin", previous);

        const auto run = ExtractLikeService(dir / "flipped.zip", dir / "out", kPassword);
        EXPECT_FALSE(run.completed) << fixture;
        EXPECT_EQ(run.nativeError, 8) << fixture;
        EXPECT_EQ(run.archiveError, 4) << fixture;
        EXPECT_EQ(run.failedItem, "beta.bin") << fixture;
        const auto files = FilesBelow(dir / "out");
        EXPECT_EQ(files.size(), 2u) << fixture << ": no partial or temporary file";
        EXPECT_EQ(files.at("alpha.txt"), Source("alpha.txt")) << fixture;
        EXPECT_EQ(files.at("beta.bin"), previous) << fixture;
    }
}

// An AES entry is checked by its authentication code alone.
TEST(ZipDamage, AesEntryIgnoresItsCrcField)
{
    ScratchDir dir;
    Bytes archive = ReadAll(FixtureDir() / "7zz_aes256.zip");
    const std::size_t central = RecordOffset(archive, kCentralEntrySignature, 46, "alpha.txt");
    archive[central + 16] ^= 0xFF;
    WriteAll(dir / "crc.zip", archive);
    const auto run = ExtractLikeService(dir / "crc.zip", dir / "out", kPassword);
    EXPECT_EQ(run.archiveError, 0);
    EXPECT_EQ(FilesBelow(dir / "out").at("alpha.txt"), Source("alpha.txt"));
}

Bytes RawDeflate(ByteSpan data)
{
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&z, uLong(data.size())));
    z.next_in = const_cast<Byte *>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

Bytes Text(const char *text)
{
    return Bytes(text, text + std::strlen(text));
}

struct CraftedCase {
    const char *what;
    CraftedEntry entry;
    int nativeError; // 0: extracts
};

// Crafted single-entry archives: each row one damage and its outcome.
TEST(ZipDamage, CraftedEntries)
{
    const Bytes aesField = {0x01, 0x99, 7, 0, 2, 0, 'A', 'E', 3, 0, 0};
    const std::vector<CraftedCase> cases = {
        {"extra field overruns its area",
         CraftedEntry("a.txt", Text("abc")).Extra({0x34, 0x12, 100, 0, 'x', 'y'}), 0},
        {"Zip64 field shorter than its markers",
         CraftedEntry("b.txt", Text("abc")).Extra({1, 0, 4, 0, 1, 2, 3, 4}), 0},
        {"Deflate64", CraftedEntry("c.txt", Text("abc"), 9), 55},
        {"bzip2 method", CraftedEntry("d.txt", Text("abc"), 12), 8},
        {"wrong CRC", CraftedEntry("e.txt", Text("abc")).Crc(0x12345678), 8},
        {"AES field without the encryption flag", CraftedEntry("f.txt", Text("abc"), 99).Extra(aesField), 8},
        // Declared uncompressed size = the 20-odd compressed bytes.
        {"inflates beyond its declared size", CraftedEntry("g.txt", RawDeflate(Bytes(5000, 'q')), 8), 8},
    };
    for (const auto &c : cases) {
        ScratchDir dir;
        WriteAll(dir / "crafted.zip", CraftArchive({c.entry}));
        const auto run = ExtractLikeService(dir / "crafted.zip", dir / "out", "");
        EXPECT_EQ(run.nativeError, c.nativeError) << c.what;
        EXPECT_EQ(FilesBelow(dir / "out").size(), c.nativeError == 0 ? 1u : 0u) << c.what;
    }
}

// A stored size that runs into the central directory is cut at its start.
TEST(ZipDamage, EntryDataNeverReachIntoTheDirectory)
{
    ScratchDir dir;
    Bytes archive = CraftArchive({CraftedEntry("a.txt", Text("abcdef"))});
    const std::size_t central = RecordOffset(archive, kCentralEntrySignature, 46, "a.txt");
    WriteU32LE(&archive[central + 20], 60); // compressed size
    WriteU32LE(&archive[central + 24], 60); // uncompressed size
    WriteAll(dir / "long.zip", archive);
    const auto run = ExtractLikeService(dir / "long.zip", dir / "out", "");
    EXPECT_EQ(run.nativeError, 8);
    EXPECT_TRUE(FilesBelow(dir / "out").empty());
}

} // namespace
} // namespace talvo::zip::test
