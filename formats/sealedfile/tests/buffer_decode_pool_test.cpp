// The decode pool returns results in submission order whatever the workers' timing.
#include "sealedfile/buffer_decode_pool.h"

#include "sealed/seal_error.h"
#include "sealed/sealed_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace talvo {
namespace {

// The pass phrase every buffer is sealed and opened with.
const Bytes kPass = {'p', 'i', 'n'};

// Deterministic bytes that differ by seed.
Bytes Plain(std::size_t size, Byte seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = Byte(seed + i * 13 + i / 7);
    return bytes;
}

// Sealed with a CRC and RipeMD256, matching the pools below.
Bytes Sealed(const Bytes &plain, int mode)
{
    Bytes sealed;
    EXPECT_TRUE(SealCompressAndEncryptBuffer(plain, sealed, kPass, mode, false, TKeyHash::RipeMD256));
    return sealed;
}

TEST(BufferDecodePool, ReturnsEachOutcomeInSubmissionOrder)
{
    // A slow bzip2 buffer first, then quick ones: workers finish out of order.
    const Bytes big = Plain(1 << 20, 1), small = Plain(10, 2), other = Plain(3000, 3);
    Bytes corrupt = Sealed(small, 0);
    // Byte 12 lies in the stored CRC, so this buffer opens to false instead of throwing.
    corrupt[12] ^= 1; // stored CRC
    Bytes wrongLength = Sealed(other, 1);
    // A trailing byte makes the header's lengths disagree with the buffer size, which raises
    // ESealError.
    wrongLength.push_back(0);

    TBufferDecodePool pool(4, kPass, TKeyHash::RipeMD256);
    // Four workers give a capacity of 8, so all five submits fit without any take.
    ASSERT_GE(pool.Capacity(), 5u);
    pool.Submit(Sealed(big, 9));
    pool.Submit(Sealed(small, 0));
    pool.Submit(corrupt);
    pool.Submit(wrongLength);
    pool.Submit(Sealed(other, 1));

    EXPECT_EQ(pool.TakeNext(), big);
    EXPECT_EQ(pool.TakeNext(), small);
    // The corrupted buffer's false open arrives as nullopt, in its place in the order.
    EXPECT_EQ(pool.TakeNext(), std::nullopt);
    try {
        // The fourth buffer's exception is rethrown here, and the fifth still comes back
        // afterwards.
        pool.TakeNext();
        ADD_FAILURE() << "the length mismatch was not passed on";
    } catch (const ESealError &e) {
        EXPECT_STREQ(e.what(), kSealLengthMessage);
    }
    EXPECT_EQ(pool.TakeNext(), other);
    EXPECT_TRUE(pool.Empty());
}

TEST(BufferDecodePool, HoldsAtMostItsCapacityAndStopsWithWorkPending)
{
    const Bytes plain = Plain(200000, 4);
    auto pool = std::make_unique<TBufferDecodePool>(2, kPass, TKeyHash::RipeMD256);
    while (pool->HasRoom())
        pool->Submit(Sealed(plain, 8));
    // Two workers leave room for exactly four buffers.
    EXPECT_EQ(pool->Capacity(), 4u);
    EXPECT_EQ(pool->TakeNext(), plain);
    // Taking one buffer frees one slot.
    EXPECT_TRUE(pool->HasRoom());
    pool->Submit(Sealed(plain, 8));
    EXPECT_FALSE(pool->HasRoom());
    pool.reset(); // drops what was not taken and joins the workers
}

} // namespace
} // namespace talvo
