// Round trips through PPMCompressBlock and PPMDecompressBlock, the encoder
// against the blocks of the shared vectors, restarts, threads and the arena.
#include "ppm/ppm_codec.h"
#include "ppm_test_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <thread>
#include <unistd.h>

namespace talvo::ppm::test {
namespace {

// One setting of the round trip: make builds the input anew for each run, and order and memoryMB
// go to Compress as the block's settings.
struct RoundTripCase {
    const char *name;
    std::function<Bytes()> make;
    int order;
    int memoryMB;
    double maxRatio; // packed size / input size
};

class PpmRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(PpmRoundTrip, DecodesWhatWasCoded)
{
    const auto &c = GetParam();
    const Bytes source = c.make();
    const Coded coded = Compress(source, c.memoryMB, c.order);
    ASSERT_GT(coded.block.size(), 4u);
    // The 16 spare bytes matter only for tiny inputs: the one-byte case may take up to 8.0 × 1 +
    // 16 = 24 bytes.
    EXPECT_LE(double(coded.block.size()), c.maxRatio * double(source.size()) + 16);

    // Room to spare: the block's end mark, not the room, stops the decoder.
    const Decoded decoded = Decompress(coded.block, source.size() + 100);
    EXPECT_EQ(decoded.data, source);
    // Restarts come from a full arena in the shared model, so the decoder must count exactly as
    // many as the encoder did.
    EXPECT_EQ(decoded.restarts, coded.restarts);
}

// Orders run from 1 to 16 and arenas from 1 MB to 256 MB. Random data may grow by at most 4%,
// while repeated patterns and zeros must shrink to 5% or 1%.
const RoundTripCase kRoundTrips[] = {
    {"text_o2_10MB", [] { return WordText(200000); }, 2, 10, 0.40},
    {"text_o5_25MB", [] { return WordText(200000); }, 5, 25, 0.35},
    {"text_o13_100MB", [] { return WordText(200000); }, 13, 100, 0.35},
    {"text_o16_256MB", [] { return WordText(100000); }, 16, 256, 0.35},
    {"text_o5_1MB", [] { return WordText(300000, 3); }, 5, 1, 0.40},
    {"binary_o2_1MB", [] { return BinaryRecords(150000); }, 2, 1, 0.40},
    {"binary_o13_25MB", [] { return BinaryRecords(150000); }, 13, 25, 0.30},
    {"binary_o16_2MB", [] { return BinaryRecords(150000); }, 16, 2, 0.30},
    {"random_o2_10MB", [] { return RandomBytes(100000); }, 2, 10, 1.04},
    {"random_o5_100MB", [] { return RandomBytes(100000); }, 5, 100, 1.04},
    {"random_o16_256MB", [] { return RandomBytes(50000); }, 16, 256, 1.04},
    {"repeated_o2_1MB", [] { return Repeated("abcabcabd", 300000); }, 2, 1, 0.05},
    {"repeated_o13_100MB", [] { return Repeated("ab", 300000); }, 13, 100, 0.01},
    {"zeros_o16_1MB", [] { return Bytes(300000, 0); }, 16, 1, 0.01},
    {"one_byte_o5_25MB", [] { return Bytes{'x'}; }, 5, 25, 8.0},
    {"text_o1_3MB", [] { return WordText(100000); }, 1, 3, 0.50},
};

// Each instance is named after its case rather than numbered.
INSTANTIATE_TEST_SUITE_P(Settings, PpmRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const auto &info) { return std::string(info.param.name); });

// The vector blocks came from another coder of the same rules: coding their
// plain text again with the header's settings gives the same bytes.
TEST(PpmEncoder, ReproducesTheVectorBlocksByteForByte)
{
    struct Fixture {
        const char *block;
        const char *plain;
        int order;
        int memoryMB;
        int restarts;
    };
    // A null plain path codes empty input, which must still give the vector block.
    const Fixture fixtures[] = {
        {"ppm/ppm_empty_o5.blk", nullptr, 5, 25, 0},
        {"ppm/ppm_text_o5_m25.blk", "plain/ppm_text_o5_m25.bin", 5, 25, 0},
        {"ppm/ppm_restart_o5_m1.blk", "plain/ppm_restart_o5_m1.bin", 5, 1, 2},
    };
    for (const auto &f : fixtures) {
        SCOPED_TRACE(f.block);
        const Bytes plain = f.plain != nullptr ? ReadVectorFile(f.plain) : Bytes();
        const Coded coded = Compress(plain, f.memoryMB, f.order);
        EXPECT_EQ(coded.block, ReadVectorFile(f.block));
        // The restart count is checked as well, for example 2 for the 1 MB restart vector.
        EXPECT_EQ(coded.restarts, f.restarts);
    }
}

// Incompressible data fills a small arena quickly: the model restarts, and
// the decoder restarts at the same symbols.
TEST(PpmRestart, FullArenaRestartsBothCodersAtTheSamePoint)
{
    Bytes source = RandomBytes(200000);
    const Bytes tail = WordText(50000);
    source.insert(source.end(), tail.begin(), tail.end());
    // 200000 random bytes at order 16 in a 1 MB arena force restarts, and the text after them
    // checks that the rebuilt model still codes correctly.
    const Coded coded = Compress(source, 1, 16);
    EXPECT_GE(coded.restarts, 2);

    // The room is exactly the source size here, so the end mark and the room run out together.
    const Decoded decoded = Decompress(coded.block, source.size());
    EXPECT_EQ(decoded.data, source);
    EXPECT_EQ(decoded.restarts, coded.restarts);
}

TEST(PpmArena, ReuseAfterALargerBlockDecodesAsAFreshThreadDoes)
{
    // A block of random data at order 8 in 4 MB must restart at least once to count as filling its
    // arena. The small block then decodes once on a new thread and once on this thread after the
    // big block, and both results must match.
    const Coded big = Compress(RandomBytes(300000, 11), 4, 8);
    const Coded small = Compress(WordText(50000, 5), 2, 5);
    ASSERT_GT(big.restarts, 0) << "the first block should fill its arena";

    Decoded onFreshThread;
    std::thread([&] { onFreshThread = Decompress(small.block, 50000); }).join();
    Decompress(big.block, 300000);
    const Decoded afterBig = Decompress(small.block, 50000);
    EXPECT_EQ(afterBig.data, onFreshThread.data);
    EXPECT_EQ(afterBig.data, WordText(50000, 5));
}

// The two blocks use different settings (25 MB at order 5, 10 MB at order 2) and decode at the
// same time, and each must give back its own input.
TEST(PpmArena, TwoThreadsDecodeAtOnce)
{
    const Bytes text = WordText(150000, 21);
    const Bytes records = BinaryRecords(150000);
    const Coded first = Compress(text, 25, 5);
    const Coded second = Compress(records, 10, 2);
    Decoded a, b;
    std::thread ta([&] { a = Decompress(first.block, text.size()); });
    std::thread tb([&] { b = Decompress(second.block, records.size()); });
    ta.join();
    tb.join();
    EXPECT_EQ(a.data, text);
    EXPECT_EQ(b.data, records);
}

// The second field of /proc/self/statm counts resident pages, and multiplying by the page size
// gives bytes.
long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// A 256 MB header costs only the pages the model touches.
TEST(PpmArena, LargeArenaIsNotTouchedWhole)
{
    const Bytes text = WordText(20000, 8);
    const Coded coded = Compress(text, 256, 16);
    long grown = 0;
    Decoded decoded;
    // Both readings and the decode run on the same new thread, so the growth covers just this
    // decode.
    std::thread([&] {
        const long before = ResidentBytes();
        decoded = Decompress(coded.block, text.size());
        grown = ResidentBytes() - before;
    }).join();
    EXPECT_EQ(decoded.data, text);
    // Of the 256 MB the header names, the decode may make at most 32 MB resident.
    EXPECT_LT(grown, 32L << 20);
}

} // namespace
} // namespace talvo::ppm::test
