// The allocator's unit accounting decides when the model restarts, so its
// classes, marks, reserve and splits are checked block by block.
#include "ppm/ppm_allocator.h"
#include "ppm/ppm_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace talvo::ppm {
namespace {

constexpr Ref UnitRef(std::uint32_t unit)
{
    return kArenaStart + unit * kUnitSize;
}

// The reserve plus `extra` units: the low mark starts right after the reserve.
struct SmallArena {
    explicit SmallArena(std::uint32_t extra)
        : units(UnitAllocator::kReserveUnits + extra), memory(kArenaStart + units * kUnitSize),
          allocator(memory.data(), units)
    {
    }
    std::uint32_t units;
    std::vector<Byte> memory;
    UnitAllocator allocator;
};

TEST(PpmSizeClasses, SmallestClassHoldingTheUnits)
{
    const struct {
        int units;
        int classUnits;
    } cases[] = {{1, 1},   {4, 4},   {5, 6},   {7, 8},     {12, 12},  {13, 15},
                 {24, 24}, {25, 28}, {29, 32}, {127, 128}, {128, 128}};
    for (const auto &c : cases)
        EXPECT_EQ(UnitsOfClass(ClassOfUnits(c.units)), c.classUnits) << c.units;
    EXPECT_EQ(UnitsOfClass(kLargestClass), 128);
    EXPECT_EQ(ClassOfUnits(128), kLargestClass);
}

TEST(PpmAllocator, StatesComeFromTheLowMarkContextsFromTheTop)
{
    SmallArena arena(100);
    EXPECT_EQ(arena.allocator.AllocUnits(3), UnitRef(16384));
    EXPECT_EQ(arena.allocator.AllocUnits(5), UnitRef(16384 + 3)); // a 6-unit block
    EXPECT_EQ(arena.allocator.AllocUnits(1), UnitRef(16384 + 9));
    EXPECT_EQ(arena.allocator.AllocContext(), UnitRef(arena.units - 1));
    EXPECT_EQ(arena.allocator.AllocContext(), UnitRef(arena.units - 2));
}

TEST(PpmAllocator, FreedBlocksReturnLastInFirstOut)
{
    SmallArena arena(100);
    const Ref a = arena.allocator.AllocUnits(2);
    const Ref b = arena.allocator.AllocUnits(2);
    arena.allocator.FreeUnits(a, 2);
    arena.allocator.FreeUnits(b, 2);
    EXPECT_EQ(arena.allocator.AllocUnits(2), b);
    EXPECT_EQ(arena.allocator.AllocUnits(2), a);
    // A context with the marks apart comes from the top, not from class 0's free list.
    arena.allocator.FreeUnits(arena.allocator.AllocUnits(1), 1);
    EXPECT_EQ(arena.allocator.AllocContext(), UnitRef(arena.units - 1));
}

// When the marks meet, the reserve becomes 128 blocks of 128 units, the
// last of them on top; a smaller request splits one and frees its tail.
TEST(PpmAllocator, ReserveIsReleasedOnceToTheLargestClassAndSplit)
{
    SmallArena arena(10);
    EXPECT_NE(arena.allocator.AllocUnits(10), 0u); // the marks meet
    const Ref lastReserveBlock = UnitRef(127 * 128);
    EXPECT_EQ(arena.allocator.AllocContext(), lastReserveBlock);
    // The 127-unit tail went back as 124 units (class 36) and 3 units.
    EXPECT_EQ(arena.allocator.AllocUnits(3), lastReserveBlock + 125 * kUnitSize);
    EXPECT_EQ(arena.allocator.AllocUnits(124), lastReserveBlock + 1 * kUnitSize);
    EXPECT_EQ(arena.allocator.AllocUnits(2), UnitRef(126 * 128));
}

// A request of the largest class looks for a larger free block after the
// release, so it cannot use the reserve itself.
TEST(PpmAllocator, LargestClassRequestFailsOnceTheMarksMeet)
{
    SmallArena arena(0);
    EXPECT_EQ(arena.allocator.AllocUnits(128), 0u);
    // The failed request released the reserve; it is not released twice.
    EXPECT_EQ(arena.allocator.AllocUnits(124), UnitRef(127 * 128));
    EXPECT_EQ(arena.allocator.AllocUnits(124), UnitRef(126 * 128));
    // A reset holds the reserve back again.
    arena.allocator.Reset();
    EXPECT_EQ(arena.allocator.AllocUnits(124), UnitRef(127 * 128));
}

TEST(PpmAllocator, ExpandCopiesOnlyAcrossClasses)
{
    SmallArena arena(100);
    const Ref block = arena.allocator.AllocUnits(5); // class of 6 units
    arena.memory[block] = 0x5A;
    EXPECT_EQ(arena.allocator.ExpandUnits(block, 5), block);
    const Ref grown = arena.allocator.ExpandUnits(block, 6);
    ASSERT_NE(grown, block);
    EXPECT_EQ(arena.memory[grown], 0x5A);
    EXPECT_EQ(arena.allocator.AllocUnits(6), block); // the old block was freed
}

TEST(PpmAllocator, ShrinkMovesIntoAFreeBlockOrFreesTheTail)
{
    SmallArena arena(200);
    const Ref free2 = arena.allocator.AllocUnits(2);
    const Ref big = arena.allocator.AllocUnits(8);
    arena.memory[big] = 0x33;
    arena.allocator.FreeUnits(free2, 2);
    const Ref moved = arena.allocator.ShrinkUnits(big, 8, 2);
    EXPECT_EQ(moved, free2);
    EXPECT_EQ(arena.memory[moved], 0x33);
    EXPECT_EQ(arena.allocator.AllocUnits(8), big);

    const Ref kept = arena.allocator.ShrinkUnits(big, 8, 3);
    EXPECT_EQ(kept, big);
    EXPECT_EQ(arena.allocator.AllocUnits(4), big + 3 * kUnitSize); // 5 spare units: 4 ...
    EXPECT_EQ(arena.allocator.AllocUnits(1), big + 7 * kUnitSize); // ... and 1
}

} // namespace
} // namespace talvo::ppm
