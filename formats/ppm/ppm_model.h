#pragma once
// The context model shared by the block encoder and decoder. It owns the
// statistics of one block: contexts and states in the arena, the
// single-state probabilities, the escape estimators and the symbol mask.
//
// Coding one symbol (CodeSymbol, ppm_model_coding.h) starts in the current
// context; each escape masks that context's symbols and moves one order down
// the suffix chain. An escape out of the root ends the block. After a coded
// symbol, Advance() moves to the successor context or updates the model;
// when the arena runs out during an update the model restarts from scratch,
// at the same point for both coders.

#include "ppm_allocator.h"
#include "ppm_arena.h"

#include <array>
#include <cstdint>

namespace talvo::ppm {

// Adaptive escape estimate of one class of contexts.
struct EscapeEstimator {
    std::uint16_t sum;
    std::uint8_t shift;
    std::uint8_t count;

    // Takes the estimate out of the sum; only its low 10 bits count, and 0 reads as 1.
    unsigned TakeEscapeFreq()
    {
        const unsigned estimate = sum >> shift;
        sum = std::uint16_t(sum - estimate);
        const unsigned freq = estimate & 0x3FF;
        return freq != 0 ? freq : 1;
    }
    // After a symbol was found: the sum doubles every 3 << shift hits, up to shift 7.
    void RecordHit()
    {
        if (shift < 7 && --count == 0) {
            sum = std::uint16_t(sum * 2);
            count = std::uint8_t(3 << shift);
            ++shift;
        }
    }
};

enum class CodeResult { Symbol, EndOfBlock, CoderFailed };

class Model {
public:
    // memory holds the null unit followed by `units` arena units.
    Model(Byte *memory, std::uint32_t units, int maxOrder);

    // Codes one symbol through coder (RangeDecoder or RangeEncoder).
    template <class Coder> CodeResult CodeSymbol(Coder &coder);
    Byte CodedSymbol() const { return arena_.Symbol(matched_); }
    // Moves on after the coded symbol.
    void Advance();

    // Restarts caused by a full arena, not counting the block's own start.
    int Restarts() const { return restarts_; }

private:
    enum class SkipMode { KeepMatched, SkipMatched, SkipTwo };

    void Restart();
    void RestartAfterFailure();
    Ref NewPlaceholder();
    void Update();
    Ref PromoteInSuffix(Byte symbol);
    bool AddToHigherContexts(const StateValue &found, Ref successor);
    bool GrowSuccessors(SkipMode mode, Ref suffixState);
    Ref FindState(Ref context, Byte symbol) const;
    void Rescale();

    template <class Coder> void CodeSingleState(Coder &coder);
    template <class Coder> void CodeFirstPass(Coder &coder);
    template <class Coder> void CodeAfterEscape(Coder &coder);
    // The first escape of a symbol starts with no symbol masked.
    void UnmaskAll() { openMask_.fill(0xFF); }
    void MaskSymbol(Byte symbol) { openMask_[symbol] = 0; }
    // 0 for a masked state; without a branch, as which states are masked is hard to predict.
    unsigned OpenFreq(Ref state) const { return arena_.Freq(state) & openMask_[arena_.Symbol(state)]; }

    ArenaView arena_;
    UnitAllocator allocator_;
    const int maxOrder_;
    int restarts_ = 0;

    Ref currentContext_ = 0;
    Ref topContext_ = 0;
    Ref pendingPlaceholder_ = 0;
    Ref matched_ = 0;
    int orderDrop_ = 0;

    // 0xFF for each symbol not masked yet while coding the current symbol, 0 once masked.
    std::array<Byte, 256> openMask_{};
    unsigned maskedCount_ = 0;
    unsigned initialEscape_ = 0;
    unsigned lastHit_ = 0;

    std::array<std::array<std::uint16_t, 16>, 128> singleStateFreq_{};
    std::array<std::array<EscapeEstimator, kEstimatorsPerRow>, kEstimatorRows> estimators_{};
    EscapeEstimator spareEstimator_{};
};

} // namespace talvo::ppm
