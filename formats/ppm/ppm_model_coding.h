#pragma once
// How the model codes one symbol, written once for both coders. A coder
// (RangeDecoder or RangeEncoder) provides:
//   Prepare(scale)     divides its range by the interval's scale;
//   Takes(symbol, hi)  whether the state whose interval ends at hi is the one coded;
//   Code(lo, hi)       narrows its range to [lo, hi) of the scale;
//   Normalize(), Failed().

#include "ppm_model.h"
#include "ppm_tables.h"

namespace talvo::ppm {

template <class Coder> CodeResult Model::CodeSymbol(Coder &coder)
{
    if (arena_.StateCount(currentContext_) == 1)
        CodeSingleState(coder);
    else
        CodeFirstPass(coder);
    while (matched_ == 0) {
        if (coder.Failed())
            return CodeResult::CoderFailed;
        coder.Normalize();
        do {
            ++orderDrop_;
            currentContext_ = arena_.Suffix(currentContext_);
            if (currentContext_ == 0)
                return CodeResult::EndOfBlock;
        } while (arena_.StateCount(currentContext_) <= maskedCount_);
        CodeAfterEscape(coder);
    }
    return coder.Failed() ? CodeResult::CoderFailed : CodeResult::Symbol;
}

// A one-state context codes "this symbol or escape" with an adaptive
// probability in 1/16384, chosen by the state's frequency, the last outcome
// and the size of the suffix.
template <class Coder> void Model::CodeSingleState(Coder &coder)
{
    const Ref state = ArenaView::SingleState(currentContext_);
    const unsigned suffixCount = arena_.StateCount(arena_.Suffix(currentContext_));
    std::uint16_t &probability =
        singleStateFreq_[arena_.Freq(state) - 1][lastHit_ + SingleStateClass(suffixCount - 1)];
    const unsigned p = probability;
    coder.Prepare(kProbabilityScale);
    if (coder.Takes(arena_.Symbol(state), p)) {
        coder.Code(0, p);
        matched_ = state;
        if (arena_.Freq(state) < 128)
            arena_.SetFreq(state, arena_.Freq(state) + 1);
        probability = std::uint16_t(p + 128 - (p + 32) / 128);
        lastHit_ = 1;
    } else {
        coder.Code(p, kProbabilityScale);
        probability = std::uint16_t(p - (p + 32) / 128);
        initialEscape_ = kEscapeByProbability[probability / 1024];
        maskedCount_ = 1;
        UnmaskAll();
        MaskSymbol(arena_.Symbol(state));
        lastHit_ = 0;
        matched_ = 0;
    }
}

// The first context tried codes among all its states; the rest of its total
// frequency is the escape.
template <class Coder> void Model::CodeFirstPass(Coder &coder)
{
    const Ref context = currentContext_;
    const unsigned count = arena_.StateCount(context);
    const unsigned total = arena_.TotalFreq(context);
    const Ref states = arena_.States(context);
    coder.Prepare(total);

    unsigned high = arena_.Freq(states);
    if (coder.Takes(arena_.Symbol(states), high)) {
        coder.Code(0, high);
        lastHit_ = 2 * high > total;
        matched_ = states;
        arena_.SetFreq(states, high + 4);
        arena_.SetTotalFreq(context, total + 4);
        if (high + 4 > kMaxFreq)
            Rescale();
        return;
    }
    lastHit_ = 0;
    for (unsigned i = 1; i < count; ++i) {
        const Ref state = ArenaView::StateAt(states, i);
        const unsigned freq = arena_.Freq(state);
        high += freq;
        if (!coder.Takes(arena_.Symbol(state), high))
            continue;
        coder.Code(high - freq, high);
        matched_ = state;
        arena_.SetFreq(state, freq + 4);
        arena_.SetTotalFreq(context, total + 4);
        if (freq + 4 > arena_.Freq(state - kStateSize)) {
            arena_.SwapStates(state, state - kStateSize);
            matched_ = state - kStateSize;
            if (freq + 4 > kMaxFreq)
                Rescale();
        }
        return;
    }
    coder.Code(high, total);
    maskedCount_ = count;
    UnmaskAll();
    for (unsigned i = 0; i < count; ++i)
        MaskSymbol(arena_.Symbol(ArenaView::StateAt(states, i)));
    matched_ = 0;
}

// After escapes, a context codes among its states not masked yet, with an
// escape frequency from the estimator of its class.
template <class Coder> void Model::CodeAfterEscape(Coder &coder)
{
    const Ref context = currentContext_;
    const unsigned count = arena_.StateCount(context);
    const unsigned unmasked = count - maskedCount_;
    EscapeEstimator *estimator = &spareEstimator_;
    unsigned escapeFreq = 1;
    if (count != 256) {
        const int suffixSurplus = int(arena_.StateCount(arena_.Suffix(context))) - int(count);
        const bool fewerLeftThanSuffixAdds = int(unmasked) < suffixSurplus;
        const bool lowTotal = arena_.TotalFreq(context) < 11 * count;
        const bool moreMaskedThanLeft = maskedCount_ > unmasked;
        estimator = &estimators_[kStateCountClass[unmasked - 1]]
                                [fewerLeftThanSuffixAdds + 2 * lowTotal + 4 * moreMaskedThanLeft];
        escapeFreq = estimator->TakeEscapeFreq();
    }

    // Masked states count with frequency 0, so no list of the open states is
    // needed: they add nothing to the scale, and no coder takes one (the
    // decoder's count is past the running sum already; the encoder's symbol
    // would have been coded where it was masked).
    const Ref states = arena_.States(context);
    const Ref end = ArenaView::StateAt(states, count);
    // Two states a step: contexts here often hold hundreds of states.
    unsigned openFreq = count % 2 != 0 ? OpenFreq(states) : 0;
    for (Ref state = ArenaView::StateAt(states, count % 2); state != end; state += 2 * kStateSize)
        openFreq += OpenFreq(state) + OpenFreq(state + kStateSize);
    coder.Prepare(openFreq + escapeFreq);

    unsigned high = 0;
    for (Ref state = states; state != end; state += kStateSize) {
        const unsigned freq = OpenFreq(state);
        high += freq;
        if (!coder.Takes(arena_.Symbol(state), high))
            continue;
        coder.Code(high - freq, high);
        estimator->RecordHit();
        matched_ = state;
        arena_.SetFreq(state, freq + 4);
        arena_.SetTotalFreq(context, arena_.TotalFreq(context) + 4);
        if (freq + 4 > kMaxFreq)
            Rescale();
        return;
    }
    coder.Code(openFreq, openFreq + escapeFreq);
    for (Ref state = states; state != end; state += kStateSize)
        MaskSymbol(arena_.Symbol(state));
    estimator->sum = std::uint16_t(estimator->sum + openFreq + escapeFreq);
    maskedCount_ = count;
}

} // namespace talvo::ppm
