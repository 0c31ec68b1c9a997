// The codec's edge cases: block ends, header settings, bad and short input,
// the escape estimate's 10-bit cut, and the settings the encoder refuses.
#include "ppm/ppm_block_header.h"
#include "ppm/ppm_codec.h"
#include "ppm/ppm_model.h"
#include "ppm/ppm_range_decoder.h"
#include "ppm_test_data.h"

#include <gtest/gtest.h>

namespace talvo::ppm::test {
namespace {

TEST(PpmBlockEnd, EscapeAtTheRootFirstGivesNoBytes)
{
    const Bytes block = ReadVectorFile("ppm/ppm_empty_o5.blk");
    PPMBlockStats stats;
    Bytes room(64);
    EXPECT_EQ(PPMDecompressBlock(block, room, &stats), 0u);
    EXPECT_EQ(stats.restarts, 0);
    EXPECT_EQ(Compress({}, 25, 5).block, block);
}

// Input past the end reads as all one bits, which escapes out of the root at
// once; zeros would instead decode symbol after symbol until the room is full.
TEST(PpmBlockEnd, HeaderWithoutDataGivesNoBytes)
{
    Bytes block(4);
    WriteU32LE(block.data(), MakeBlockHeader({5, 25}));
    Bytes room(1000);
    EXPECT_EQ(PPMDecompressBlock(block, room), 0u);
}

TEST(PpmRangeDecoder, BytesPastTheEndLeaveTheCodeAllOnes)
{
    const Bytes twoBytes = {0x12, 0x34};
    RangeDecoder decoder(twoBytes);
    ASSERT_TRUE(decoder.Prepare(0xFFFFFFFF)); // a range of 1: the count is the code itself
    EXPECT_FALSE(decoder.Takes(0, 0xFFFFFFFF));
    const Bytes fourBytes = {0x12, 0x34, 0x56, 0x78};
    RangeDecoder full(fourBytes);
    ASSERT_TRUE(full.Prepare(0xFFFFFFFF));
    EXPECT_TRUE(full.Takes(0, 0x12345679));
    EXPECT_FALSE(full.Takes(0, 0x12345678));
}

TEST(PpmHeader, OrderAndMemoryComeFromTheHeader)
{
    const Bytes text = WordText(30000, 4);
    const BlockSettings sealedModes[] = {{5, 25}, {13, 100}, {2, 10}};
    for (const auto &settings : sealedModes) {
        SCOPED_TRACE(settings.order);
        const Coded coded = Compress(text, settings.memoryMB, settings.order);
        const auto header = ReadBlockHeader(coded.block);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->order, settings.order);
        EXPECT_EQ(header->memoryMB, settings.memoryMB);
        EXPECT_EQ(ReadU32LE(coded.block.data()) >> 12, kVariantG);
        EXPECT_EQ(Decompress(coded.block, text.size()).data, text);

        // The same data under another order in the header is another model.
        Bytes relabelled = coded.block;
        WriteU32LE(relabelled.data(), MakeBlockHeader({settings.order == 5 ? 6 : 5, settings.memoryMB}));
        EXPECT_NE(Decompress(relabelled, text.size()).data, text);
    }
}

TEST(PpmHeader, OtherVariantsAndShortBlocksDecodeToNothing)
{
    const Coded coded = Compress(WordText(1000), 10, 2);
    Bytes otherVariant = coded.block;
    otherVariant[1] = Byte((otherVariant[1] & 0x0F) | 0x50); // variant 5 ("F")
    const struct {
        const char *what;
        Bytes block;
    } cases[] = {
        {"variant F", otherVariant},
        {"three bytes", Bytes(coded.block.begin(), coded.block.begin() + 3)},
        {"empty", {}},
    };
    for (const auto &c : cases) {
        Bytes room(2000);
        EXPECT_EQ(PPMDecompressBlock(c.block, room), 0u) << c.what;
    }
}

// The decoder stops where the room ends and writes nothing beyond it.
TEST(PpmBounds, RoomSmallerThanTheBlockIsFilledExactly)
{
    const Bytes text = WordText(5000, 9);
    const Coded coded = Compress(text, 25, 5);
    Bytes room(3001, 0xEE);
    EXPECT_EQ(PPMDecompressBlock(coded.block, MutableByteSpan(room).first(3000)), 3000u);
    EXPECT_TRUE(std::equal(room.begin(), room.begin() + 3000, text.begin()));
    EXPECT_EQ(room[3000], 0xEE);
}

TEST(PpmBounds, TruncatedOrDamagedBlocksStayInTheirRoom)
{
    const Bytes text = WordText(20000, 10);
    const Coded coded = Compress(text, 10, 2);
    Bytes truncated(coded.block.begin(), coded.block.begin() + coded.block.size() / 2);
    Bytes damaged = coded.block;
    damaged[damaged.size() / 3] ^= 0x40;
    for (const Bytes &block : {truncated, damaged}) {
        Bytes room(text.size() + 1, 0xEE);
        const std::size_t produced = PPMDecompressBlock(block, MutableByteSpan(room).first(text.size()));
        EXPECT_LE(produced, text.size());
        EXPECT_EQ(room[text.size()], 0xEE);
        EXPECT_NE(Bytes(room.begin(), room.begin() + produced), text);
    }
}

TEST(PpmEscapeEstimator, OnlyTheLowTenBitsOfTheShiftedSumCount)
{
    struct Case {
        std::uint16_t sum;
        std::uint8_t shift;
        unsigned freq;
        std::uint16_t sumAfter;
    } cases[] = {
        {1024 << 3, 3, 1, (1024 << 3) - 1024},    // 1024 cuts to 0, read as 1
        {1025 << 3, 3, 1, (1025 << 3) - 1025},    // 1025 cuts to 1
        {1023 << 3, 3, 1023, (1023 << 3) - 1023}, // below the cut
        {7, 3, 1, 7},                             // an estimate of 0 reads as 1
        {80, 3, 10, 70},                          // the first row's initial sum, (4 * 0 + 10) * 8
    };
    for (const auto &c : cases) {
        EscapeEstimator estimator{c.sum, c.shift, 3};
        EXPECT_EQ(estimator.TakeEscapeFreq(), c.freq) << c.sum;
        EXPECT_EQ(estimator.sum, c.sumAfter) << c.sum;
    }
}

TEST(PpmEscapeEstimator, SumDoublesAfterThreeShiftedHitsUntilShiftSeven)
{
    EscapeEstimator estimator{100, 3, 3};
    for (int i = 0; i < 2; ++i)
        estimator.RecordHit();
    EXPECT_EQ(estimator.sum, 100);
    estimator.RecordHit();
    EXPECT_EQ(estimator.sum, 200);
    EXPECT_EQ(estimator.shift, 4);
    EXPECT_EQ(estimator.count, 3 << 3);

    EscapeEstimator settled{100, 7, 1};
    settled.RecordHit();
    EXPECT_EQ(settled.sum, 100);
    EXPECT_EQ(settled.shift, 7);
}

TEST(PpmEncoder, RefusesSettingsOutsideTheHeaderAndTooLittleRoom)
{
    const Bytes text = WordText(2000);
    const struct {
        const char *what;
        int memoryMB;
        int order;
        std::size_t room;
    } cases[] = {
        {"order 0", 10, 0, 4000}, {"order 17", 10, 17, 4000},           {"0 MB", 0, 5, 4000},
        {"257 MB", 257, 5, 4000}, {"no room for the header", 10, 5, 3}, {"room for a third", 10, 5, 100},
    };
    for (const auto &c : cases) {
        Bytes dest(c.room);
        EXPECT_EQ(PPMCompressBlock(text, dest, c.memoryMB, c.order), 0u) << c.what;
    }
}

} // namespace
} // namespace talvo::ppm::test
