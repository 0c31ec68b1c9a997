#pragma once
// Field access to the model's records inside the arena. Records are addressed
// by byte offsets (Ref) from the start of the arena's memory; offset 0 is a
// spare null unit, so 0 means "no record".
//
// State, 6 bytes: [0] symbol, [1] frequency, [2..5] successor context.
// Context, one 12-byte unit: [0..1] state count; [2..3] total frequency and
// [4..7] states block, or, with one state, that state at [2..7]; [8..11] suffix.
// A free block links to the next free block of its class through its first 4 bytes.

#include "common/bytes.h"
#include "ppm_tables.h"

#include <cstdint>
#include <cstring>

namespace talvo::ppm {

using Ref = std::uint32_t;
inline constexpr std::uint32_t kStateSize = 6;

// The first byte of the arena proper: the null unit sits before it.
inline constexpr Ref kArenaStart = kUnitSize;

struct StateValue {
    Byte symbol;
    Byte freq;
    Ref successor;
};

class ArenaView {
public:
    explicit ArenaView(Byte *memory) : memory_(memory) {}

    Byte Symbol(Ref state) const { return Field(state, 0)[0]; }
    Byte Freq(Ref state) const { return Field(state, 1)[0]; }
    Ref Successor(Ref state) const { return Load32(state, 2); }
    void SetSymbol(Ref state, Byte symbol) { Field(state, 0)[0] = symbol; }
    void SetFreq(Ref state, unsigned freq) { Field(state, 1)[0] = Byte(freq); }
    void SetSuccessor(Ref state, Ref context) { Store32(state, 2, context); }

    StateValue ReadState(Ref state) const { return {Symbol(state), Freq(state), Successor(state)}; }
    void WriteState(Ref state, const StateValue &value)
    {
        SetSymbol(state, value.symbol);
        SetFreq(state, value.freq);
        SetSuccessor(state, value.successor);
    }
    // Moves `count` states from `first` one place up, over the state that follows them.
    void ShiftStatesUp(Ref first, unsigned count)
    {
        std::memmove(memory_ + first + kStateSize, memory_ + first, count * kStateSize);
    }
    void SwapStates(Ref a, Ref b)
    {
        const StateValue held = ReadState(a);
        WriteState(a, ReadState(b));
        WriteState(b, held);
    }

    unsigned StateCount(Ref context) const { return Load16(context, 0); }
    unsigned TotalFreq(Ref context) const { return Load16(context, 2); }
    Ref States(Ref context) const { return Load32(context, 4); }
    Ref Suffix(Ref context) const { return Load32(context, 8); }
    static Ref SingleState(Ref context) { return context + 2; }
    static Ref StateAt(Ref states, unsigned index) { return states + index * kStateSize; }
    void SetStateCount(Ref context, unsigned count) { Store16(context, 0, count); }
    void SetTotalFreq(Ref context, unsigned total) { Store16(context, 2, total); }
    void SetStates(Ref context, Ref states) { Store32(context, 4, states); }
    void SetSuffix(Ref context, Ref suffix) { Store32(context, 8, suffix); }

    // A placeholder (state count 0) stands for a position whose context is not built yet.
    bool IsRealContext(Ref context) const { return context != 0 && StateCount(context) != 0; }

    Ref NextFree(Ref block) const { return Load32(block, 0); }
    void SetNextFree(Ref block, Ref next) { Store32(block, 0, next); }
    void CopyUnits(Ref to, Ref from, int units)
    {
        std::memcpy(memory_ + to, memory_ + from, units * kUnitSize);
    }
    void ClearUnit(Ref unit) { std::memset(memory_ + unit, 0, kUnitSize); }

private:
    // The field at `offset` bytes into a record; adding the offset to the
    // pointer rather than to the 32-bit Ref lets it fold into the address.
    Byte *Field(Ref record, std::size_t offset) const { return memory_ + record + offset; }
    std::uint32_t Load32(Ref record, std::size_t offset) const
    {
        std::uint32_t value;
        std::memcpy(&value, Field(record, offset), sizeof value);
        return value;
    }
    unsigned Load16(Ref record, std::size_t offset) const
    {
        std::uint16_t value;
        std::memcpy(&value, Field(record, offset), sizeof value);
        return value;
    }
    void Store32(Ref record, std::size_t offset, std::uint32_t value)
    {
        std::memcpy(Field(record, offset), &value, sizeof value);
    }
    void Store16(Ref record, std::size_t offset, unsigned value)
    {
        const auto narrow = std::uint16_t(value);
        std::memcpy(Field(record, offset), &narrow, sizeof narrow);
    }

    Byte *memory_;
};

} // namespace talvo::ppm
