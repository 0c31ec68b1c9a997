// Adding files and committing, read back through the archiver itself: every
// compression mode and encryption method round trips, whatever the source.
#include "zip_test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace talvo::zip::test {
namespace {

const std::string kPassword = "Secret123";

Bytes TextBytes(std::size_t size)
{
    Bytes out;
    for (int line = 0; out.size() < size; ++line) {
        const std::string text = "line " + std::to_string(line) + ": deleted backups of the week\n";
        out.insert(out.end(), text.begin(), text.end());
    }
    out.resize(size);
    return out;
}

Bytes RandomBytes(std::size_t size, unsigned seed)
{
    // A fixed seed gives the same bytes on every run, and Byte() keeps only the low eight bits of
    // each 32-bit draw.
    std::mt19937 generator(seed);
    Bytes out(size);
    for (auto &b : out)
        b = Byte(generator());
    return out;
}

struct Source {
    const char *name;
    Bytes data;
};

// Empty, text, incompressible, and one that spans several work buffers of
// every mode with text and noise mixed.
std::vector<Source> Sources()
{
    // The mixed source is 1,048,576 text bytes, then 2,097,152 noise bytes, then 300,000 text
    // bytes: 3,445,728 bytes in all.
    Bytes mixed = TextBytes(1 << 20);
    const Bytes noise = RandomBytes(2 << 20, 7);
    mixed.insert(mixed.end(), noise.begin(), noise.end());
    const Bytes tail = TextBytes(300000);
    mixed.insert(mixed.end(), tail.begin(), tail.end());
    return {{"empty.txt", {}},
            {"ten.txt", TextBytes(10)},
            {"text.txt", TextBytes(100000)},
            {"noise.bin", RandomBytes(300000, 3)},
            {"mixed.bin", mixed}};
}

class AddRoundTrip : public testing::TestWithParam<Case> {};

TEST_P(AddRoundTrip, EverySourceComesBackIdentical)
{
    ScratchDir dir;
    // src/ and out/ are created and removed on each pass, so every archive holds one file and out/
    // holds only that file's extraction.
    for (const auto &source : Sources()) {
        SCOPED_TRACE(source.name);
        std::filesystem::create_directory(dir / "src");
        WriteAll(dir / "src" / source.name, source.data);
        const auto archive = dir / (std::string(source.name) + ".zip");
        const auto added = AddLikeService(archive, dir / "src" / source.name,
                                          {GetParam().mode, GetParam().password, GetParam().method});
        ASSERT_TRUE(added.completed);
        ASSERT_EQ(added.archiveError, 0) << added.nativeError;
        std::filesystem::remove_all(dir / "src");

        // Extraction uses the same password as the add; for the plain cases this is the empty
        // string.
        const auto run = ExtractLikeService(archive, dir / "out", GetParam().password);
        EXPECT_TRUE(run.completed);
        EXPECT_EQ(run.archiveError, 0) << run.nativeError;
        const auto files = FilesBelow(dir / "out");
        ASSERT_EQ(files.size(), 1u);
        EXPECT_TRUE(files.at(source.name) == source.data);
        std::filesystem::remove_all(dir / "out");
    }
}

class AddEncrypted : public testing::TestWithParam<Case> {};

TEST_P(AddEncrypted, WrongPasswordExtractsNothing)
{
    ScratchDir dir;
    WriteAll(dir / "text.txt", TextBytes(5000));
    AddLikeService(dir / "a.zip", dir / "text.txt",
                   {GetParam().mode, GetParam().password, GetParam().method});
    // Whichever way the wrong password is caught, no file may be left in out/.
    const auto run = ExtractLikeService(dir / "a.zip", dir / "out", "wrong");
    // The check is one byte (classic) or two (AES): a wrong password that
    // passes it makes the entry fail its CRC or code (native error 8) instead.
    if (run.nativeError == 8)
        EXPECT_EQ(run.archiveError, ZipErrorCodeOf(8));
    else
        EXPECT_EQ(run.archiveError, -10);
    EXPECT_TRUE(FilesBelow(dir / "out").empty());
}

using A = TZipCryptoAlgorithm;
// Each encryption method is paired with a different compression mode, and modes 0, 1, 6 and 9 are
// all covered between the two tables.
const std::vector<Case> kEncrypted = {
    Case{0, kPassword, A::caPkzipClassic}, Case{9, kPassword, A::caPkzipClassic},
    Case{0, kPassword, A::caAES_128},      Case{1, kPassword, A::caAES_128},
    Case{6, kPassword, A::caAES_192},      Case{9, kPassword, A::caAES_256}};
// An empty password means the method field does not come into play.
const std::vector<Case> kPlain = {Case{0, "", A::caPkzipClassic}, Case{1, "", A::caPkzipClassic},
                                  Case{6, "", A::caPkzipClassic}, Case{9, "", A::caPkzipClassic}};

INSTANTIATE_TEST_SUITE_P(Plain, AddRoundTrip, testing::ValuesIn(kPlain));
INSTANTIATE_TEST_SUITE_P(Encrypted, AddRoundTrip, testing::ValuesIn(kEncrypted));
INSTANTIATE_TEST_SUITE_P(Encrypted, AddEncrypted, testing::ValuesIn(kEncrypted));

} // namespace
} // namespace talvo::zip::test
