/*
 * Hands out blocks of whole units to the model. A request is rounded to a size class and served
 * from that class's free list first, then from the low mark upwards. Once both marks meet, it is
 * served by splitting a block of a larger class, and the reserve is released to the free lists the
 * first time this happens. Contexts take single units from the high mark downwards and fall back
 * to the size classes once no gap is left. Freed, moved and trimmed blocks go onto the free lists.
 */
#include "ppm_allocator.h"

namespace talvo::ppm {

UnitAllocator::UnitAllocator(Byte *memory, std::uint32_t units)
    : arena_(memory), end_(kArenaStart + units * kUnitSize)
{
    Reset();
}

void UnitAllocator::Reset()
{
    // The first kReserveUnits units are held back; AllocFromLargerClass hands them out only after
    // both marks meet.
    lowMark_ = kArenaStart + kReserveUnits * kUnitSize;
    highMark_ = end_;
    reserveHeld_ = true;
    freeHeads_.fill(0);
}

Ref UnitAllocator::AllocUnits(int units)
{
    const int sizeClass = ClassOfUnits(units);
    // A freed block of the same class is reused before the untouched gap is cut into.
    if (freeHeads_[sizeClass] != 0)
        return Pop(sizeClass);
    const std::uint32_t bytes = UnitsOfClass(sizeClass) * kUnitSize;
    if (highMark_ - lowMark_ >= bytes) {
        const Ref block = lowMark_;
        lowMark_ += bytes;
        return block;
    }
    return AllocFromLargerClass(sizeClass);
}

Ref UnitAllocator::AllocContext()
{
    // Both marks move in whole units, so any gap between them holds at least one unit.
    if (highMark_ != lowMark_) {
        highMark_ -= kUnitSize;
        return highMark_;
    }
    return AllocUnits(1);
}

Ref UnitAllocator::ExpandUnits(Ref block, int oldUnits)
{
    const int oldClass = ClassOfUnits(oldUnits);
    // When the old class already covers one more unit, the block is returned unmoved.
    if (oldClass == ClassOfUnits(oldUnits + 1))
        return block;
    const Ref grown = AllocUnits(oldUnits + 1);
    if (grown != 0) {
        arena_.CopyUnits(grown, block, UnitsOfClass(oldClass));
        Push(oldClass, block);
    }
    return grown;
}

Ref UnitAllocator::ShrinkUnits(Ref block, int oldUnits, int newUnits)
{
    const int oldClass = ClassOfUnits(oldUnits);
    const int newClass = ClassOfUnits(newUnits);
    if (oldClass == newClass)
        return block;
    if (freeHeads_[newClass] != 0) {
        const Ref moved = Pop(newClass);
        arena_.CopyUnits(moved, block, UnitsOfClass(newClass));
        Push(oldClass, block);
        return moved;
    }
    // With no free block of the smaller class to move into, the block stays put and its surplus
    // units become free blocks.
    FreeTail(block + UnitsOfClass(newClass) * kUnitSize, UnitsOfClass(oldClass) - UnitsOfClass(newClass));
    return block;
}

void UnitAllocator::FreeUnits(Ref block, int units)
{
    Push(ClassOfUnits(units), block);
}

// Both marks have met: the reserve goes to the largest class the first time,
// then a block of a larger class is split.
Ref UnitAllocator::AllocFromLargerClass(int sizeClass)
{
    if (reserveHeld_)
        ReleaseReserve();
    for (int larger = sizeClass + 1; larger < kClassCount; ++larger) {
        if (freeHeads_[larger] == 0)
            continue;
        const Ref block = Pop(larger);
        // The head keeps the requested class; the surplus of the larger block goes back to the
        // free lists.
        FreeTail(block + UnitsOfClass(sizeClass) * kUnitSize, UnitsOfClass(larger) - UnitsOfClass(sizeClass));
        return block;
    }
    return 0;
}

void UnitAllocator::ReleaseReserve()
{
    reserveHeld_ = false;
    const std::uint32_t blockBytes = UnitsOfClass(kLargestClass) * kUnitSize;
    for (Ref block = kArenaStart; block < kArenaStart + kReserveUnits * kUnitSize; block += blockBytes)
        Push(kLargestClass, block);
}

// A tail that no class fits exactly is cut into the next smaller class and a remainder.
void UnitAllocator::FreeTail(Ref tail, int units)
{
    int sizeClass = ClassOfUnits(units);
    if (UnitsOfClass(sizeClass) != units) {
        --sizeClass;
        Push(sizeClass, tail);
        tail += UnitsOfClass(sizeClass) * kUnitSize;
        units -= UnitsOfClass(sizeClass);
        sizeClass = ClassOfUnits(units);
    }
    Push(sizeClass, tail);
}

void UnitAllocator::Push(int sizeClass, Ref block)
{
    arena_.SetNextFree(block, freeHeads_[sizeClass]);
    freeHeads_[sizeClass] = block;
}

Ref UnitAllocator::Pop(int sizeClass)
{
    const Ref block = freeHeads_[sizeClass];
    freeHeads_[sizeClass] = arena_.NextFree(block);
    return block;
}

} // namespace talvo::ppm
