#include "sftp/transport_memory.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace talvo {
namespace {

TEST(TransportMemory, BlocksAreAlignedAndKeepTheirBytesWhenGrown)
{
    TTransportMemory memory;
    auto *block = static_cast<char *>(memory.Allocate(5));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    std::memcpy(block, "abcde", 5);
    auto *grown = static_cast<char *>(memory.Reallocate(block, 1 << 20));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(std::memcmp(grown, "abcde", 5), 0);
    memory.Release(grown);
    memory.Release(nullptr);
    auto *fresh = static_cast<char *>(memory.Reallocate(nullptr, 3));
    ASSERT_NE(fresh, nullptr);
    memory.Release(fresh);
}

// Blocks come and go in any order without disturbing the others; what is left when
// the memory ends goes with it (the sanitizer build's leak check covers that part).
TEST(TransportMemory, BlocksComeAndGoWithoutDisturbingTheOthers)
{
    TTransportMemory memory;
    std::vector<char *> blocks;
    for (std::size_t i = 0; i < 64; ++i) {
        blocks.push_back(static_cast<char *>(memory.Allocate(100 + i)));
        std::memset(blocks.back(), int(i), 100 + i);
    }
    for (std::size_t i = 0; i < 64; i += 2) {
        memory.Release(blocks[i]);
        blocks[i] = nullptr;
    }
    for (std::size_t i = 1; i < 64; i += 4)
        blocks[i] = static_cast<char *>(memory.Reallocate(blocks[i], 10000));
    for (std::size_t i = 1; i < 64; i += 2)
        for (std::size_t j = 0; j < 100 + i; ++j)
            ASSERT_EQ(blocks[i][j], char(i)) << "block " << i << " byte " << j;
}

} // namespace
} // namespace talvo
