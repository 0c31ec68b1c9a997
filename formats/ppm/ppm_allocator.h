#pragma once
// The model's allocator: 12-byte units in one arena, 38 size classes with a
// free list each (last in, first out), state blocks taken upwards from a low
// mark, contexts downwards from a high mark, and a reserve of the first
// 16 384 units that is released once, to the largest class, when both marks
// meet. A failed allocation returns 0; the model then restarts.

#include "ppm_arena.h"

#include <array>
#include <cstdint>

namespace talvo::ppm {

class UnitAllocator {
public:
    static constexpr std::uint32_t kReserveUnits = 16384;

    // memory holds the null unit followed by `units` units.
    UnitAllocator(Byte *memory, std::uint32_t units);

    void Reset();
    Ref AllocUnits(int units);
    Ref AllocContext();
    // Room for one more unit; the old block stays valid when this fails.
    Ref ExpandUnits(Ref block, int oldUnits);
    Ref ShrinkUnits(Ref block, int oldUnits, int newUnits);
    void FreeUnits(Ref block, int units);

private:
    Ref AllocFromLargerClass(int sizeClass);
    void ReleaseReserve();
    void FreeTail(Ref tail, int units);
    void Push(int sizeClass, Ref block);
    Ref Pop(int sizeClass);

    ArenaView arena_;
    Ref end_;
    Ref lowMark_ = 0;
    Ref highMark_ = 0;
    bool reserveHeld_ = true;
    std::array<Ref, kClassCount> freeHeads_{};
};

} // namespace talvo::ppm
