/*
 * Builds and updates the PPM context model inside the arena. Contexts link by suffix down to a
 * 256-symbol root, and each state's successor leads to the context of the next position. A unit
 * with state count 0 stands for a context not built yet. Restart seeds the model. After each coded
 * symbol, Advance either steps straight to the matched state's built successor at the top order or
 * calls Update, which promotes the symbol in the suffix, adds it to higher contexts and grows
 * successors. matched_, currentContext_, topContext_, orderDrop_ and pendingPlaceholder_ carry the
 * position between calls, and any failed allocation restarts the model.
 */
#include "ppm_model.h"

#include "ppm_block_header.h"
#include "ppm_tables.h"

namespace talvo::ppm {

Model::Model(Byte *memory, std::uint32_t units, int maxOrder)
    : arena_(memory), allocator_(memory, units), maxOrder_(maxOrder)
{
    // Restart runs at once, so a constructed Model is ready to code.
    Restart();
}

// The root holds every symbol once; a chain of one-state contexts for symbol
// 0 reaches up to a first placeholder at the top order.
void Model::Restart()
{
    // Resetting the allocator voids every Ref from the previous model, so every cursor below is
    // rebuilt.
    allocator_.Reset();
    const Ref root = allocator_.AllocContext();
    arena_.SetStateCount(root, 256);
    // The total is one more than the 256 frequencies of 1.
    arena_.SetTotalFreq(root, 257);
    arena_.SetSuffix(root, 0);
    // 128 units hold the 256 six-byte states: 256 × 6 = 1536 bytes = 128 × 12.
    const Ref rootStates = allocator_.AllocUnits(128);
    arena_.SetStates(root, rootStates);
    for (unsigned symbol = 0; symbol < 256; ++symbol)
        arena_.WriteState(ArenaView::StateAt(rootStates, symbol), {Byte(symbol), 1, 0});
    lastHit_ = 0;

    Ref below = root;
    Ref zeroState = rootStates;
    // With maxOrder_ 1 this builds nothing, and the placeholder hangs off the root's state for
    // symbol 0.
    for (int order = 1; order < maxOrder_; ++order) {
        const Ref context = allocator_.AllocContext();
        arena_.SetStateCount(context, 1);
        arena_.SetSuffix(context, below);
        arena_.SetSuccessor(zeroState, context);
        zeroState = ArenaView::SingleState(context);
        arena_.WriteState(zeroState, {0, 1, 0});
        below = context;
    }
    pendingPlaceholder_ = NewPlaceholder();
    arena_.SetSuffix(pendingPlaceholder_, below);
    arena_.SetSuccessor(zeroState, pendingPlaceholder_);
    currentContext_ = topContext_ = below;
    // Coding starts in the chain's top context, one order below the placeholder.
    orderDrop_ = 1;

    for (unsigned row = 0; row < singleStateFreq_.size(); ++row)
        for (unsigned column = 0; column < 16; ++column)
            singleStateFreq_[row][column] =
                std::uint16_t(kProbabilityScale - kInitialSingleStateEscapes[column] / (row + 2));
    for (unsigned row = 0; row < estimators_.size(); ++row)
        estimators_[row].fill({std::uint16_t((4 * row + 10) * 8), 3, 3});
    spareEstimator_ = {0, 7, 0};
}

void Model::RestartAfterFailure()
{
    ++restarts_;
    Restart();
}

// Placeholders are cleared so that nothing depends on what the arena held before.
Ref Model::NewPlaceholder()
{
    const Ref placeholder = allocator_.AllocContext();
    if (placeholder != 0)
        arena_.ClearUnit(placeholder);
    return placeholder;
}

void Model::Advance()
{
    const Ref successor = arena_.Successor(matched_);
    // At the top order with a built successor the model only moves; every other case goes through
    // Update.
    if (orderDrop_ == 0 && arena_.IsRealContext(successor)) {
        currentContext_ = topContext_ = successor;
        return;
    }
    Update();
}

// Learns the coded symbol: more weight in the suffix, the symbol added to
// every context above the one that coded it, the next position's
// placeholder, and the successor contexts grown where the model has only
// placeholders yet. A full arena restarts the model.
void Model::Update()
{
    const StateValue found = arena_.ReadState(matched_);
    // The suffix state is kept so that GrowSuccessors need not search the suffix for it again.
    const Ref suffixState = found.freq < kMaxFreq / 4 ? PromoteInSuffix(found.symbol) : 0;

    // Here Advance met a placeholder at the top order; GrowSuccessors turns that placeholder
    // itself into a context, so found.successor is real afterwards.
    if (orderDrop_ == 0) {
        if (!GrowSuccessors(SkipMode::SkipTwo, 0))
            return RestartAfterFailure();
        currentContext_ = topContext_ = found.successor;
        return;
    }

    // At the top order the new states lead where the found one leads; below
    // it, to a new placeholder for the position that follows. (Only at order
    // 1 can the found state, in the root, have no successor yet.)
    --orderDrop_;
    const SkipMode mode = orderDrop_ == 0 ? SkipMode::SkipMatched : SkipMode::KeepMatched;
    Ref successor = orderDrop_ == 0 ? found.successor : 0;
    if (successor == 0) {
        successor = NewPlaceholder();
        if (successor == 0)
            return RestartAfterFailure();
    }

    // Only a still-empty placeholder records the symbol and where it leads; GrowSuccessors later
    // copies this state into the contexts it builds.
    if (arena_.StateCount(pendingPlaceholder_) == 0) {
        const Ref record = ArenaView::SingleState(pendingPlaceholder_);
        arena_.SetSymbol(record, found.symbol);
        arena_.SetSuccessor(record, successor);
    }

    if (!AddToHigherContexts(found, successor))
        return RestartAfterFailure();

    // When the found state has a successor, that successor is built if it is still a placeholder
    // and becomes the current context. Otherwise the found state takes the new placeholder, and
    // orderDrop_ is restored because the model did not climb.
    if (found.successor != 0) {
        if (arena_.StateCount(found.successor) == 0 && !GrowSuccessors(mode, suffixState))
            return RestartAfterFailure();
        currentContext_ = arena_.Successor(matched_);
    } else {
        arena_.SetSuccessor(matched_, successor);
        ++orderDrop_;
    }
    topContext_ = currentContext_;
    // The successor becomes the placeholder of the next position.
    pendingPlaceholder_ = successor;
}

// The found symbol gains weight in the context one order below; returns its state there.
Ref Model::PromoteInSuffix(Byte symbol)
{
    const Ref suffix = arena_.Suffix(currentContext_);
    if (suffix == 0)
        return 0;
    if (arena_.StateCount(suffix) == 1) {
        const Ref state = ArenaView::SingleState(suffix);
        // A one-state suffix caps its frequency at 32.
        if (arena_.Freq(state) < 32)
            arena_.SetFreq(state, arena_.Freq(state) + 1);
        return state;
    }
    Ref state = FindState(suffix, symbol);
    if (state == 0)
        return 0;
    const Ref first = arena_.States(suffix);
    // A state that has caught up with the one before it swaps one place forward, keeping larger
    // frequencies first.
    if (state != first && arena_.Freq(state) >= arena_.Freq(state - kStateSize)) {
        arena_.SwapStates(state, state - kStateSize);
        state -= kStateSize;
    }
    // Frequency and total gain 2 together: 107 becomes 109, and 108 or more stays.
    if (arena_.Freq(state) < 108) {
        arena_.SetFreq(state, arena_.Freq(state) + 2);
        arena_.SetTotalFreq(suffix, arena_.TotalFreq(suffix) + 2);
    }
    return state;
}

// Every context above the one where the symbol was found learns the symbol.
bool Model::AddToHigherContexts(const StateValue &found, Ref successor)
{
    const unsigned foundCount = arena_.StateCount(currentContext_);
    // Example: total 20, 5 states and found.freq 4 give 20 − 5 − 3 = 12.
    const unsigned otherFreq = arena_.TotalFreq(currentContext_) - foundCount - (found.freq - 1u);
    for (Ref context = topContext_; context != currentContext_ && context != 0;
         context = arena_.Suffix(context)) {
        const unsigned count = arena_.StateCount(context);
        if (count != 1) {
            // Two states fill a unit, so an even count fills its block. For example, 4 states use
            // 2 units, and a fifth needs a third. An odd count leaves half a unit free.
            if (count % 2 == 0) {
                const Ref states = allocator_.ExpandUnits(arena_.States(context), count / 2);
                if (states == 0)
                    return false;
                arena_.SetStates(context, states);
            }
            const unsigned total = arena_.TotalFreq(context);
            // The total gains 2 while it is small for the context's size and the found context has
            // at least four times as many states, and 1 more when it has over twice as many.
            arena_.SetTotalFreq(context, total + 2 * (total <= 8 * count && 4 * count <= foundCount) +
                                             (2 * count < foundCount));
        } else {
            // The single state moves out into one unit, which has room for the second state.
            const Ref states = allocator_.AllocUnits(1);
            if (states == 0)
                return false;
            StateValue only = arena_.ReadState(ArenaView::SingleState(context));
            only.freq = Byte(only.freq < kMaxFreq / 4 - 1 ? 2 * only.freq : kMaxFreq - 4);
            arena_.WriteState(states, only);
            arena_.SetStates(context, states);
            arena_.SetTotalFreq(context, only.freq + initialEscape_ + (foundCount > 3));
        }

        unsigned total = arena_.TotalFreq(context);
        unsigned freq = 2 * found.freq * (total + 6);
        const unsigned weight = otherFreq + total;
        // Example: found.freq 2, total 10 and otherFreq 20 give freq 64 and weight 30. Since 64 <
        // 180, the new freq is 1 + 1 + 0 = 2 and the total becomes 13.
        if (freq < 6 * weight) {
            freq = 1 + (freq > weight) + (freq >= 4 * weight);
            total += 3;
        } else {
            freq = 4 + (freq >= 9 * weight) + (freq >= 12 * weight) + (freq >= 15 * weight);
            total += freq;
        }
        arena_.SetTotalFreq(context, total);
        // The new state is appended at index count, which the expansion above left room for.
        arena_.WriteState(ArenaView::StateAt(arena_.States(context), count),
                          {found.symbol, Byte(freq), successor});
        arena_.SetStateCount(context, count + 1);
    }
    return true;
}

// Turns the matched state's placeholder successor into contexts: the states
// down the suffix chain that still lead to the placeholder get new
// one-state contexts carrying the symbol the placeholder recorded.
bool Model::GrowSuccessors(SkipMode mode, Ref suffixState)
{
    const Ref placeholder = arena_.Successor(matched_);
    const Byte symbol = arena_.Symbol(matched_);
    std::array<Ref, kMaxOrder + 1> waiting{};
    unsigned waitingCount = 0;
    Ref context = currentContext_;
    // KeepMatched also gives matched_ a new context. SkipMatched leaves matched_ on the
    // placeholder. SkipTwo starts the search two orders below the current context.
    if (mode == SkipMode::KeepMatched)
        waiting[waitingCount++] = matched_;
    else if (mode == SkipMode::SkipTwo)
        context = arena_.Suffix(context);

    // Never below the root: at order 1 the root is the context of every position.
    Ref state = suffixState;
    // The search stops at the root or when the stack is full.
    while (arena_.Suffix(context) != 0 && waitingCount < waiting.size()) {
        context = arena_.Suffix(context);
        // A given suffixState serves for the first context only; later contexts are searched.
        if (state == 0)
            state = FindState(context, symbol);
        if (state == 0)
            return false;
        // A state leading elsewhere already has a built context for the longer string; the new
        // contexts chain onto it as their suffix.
        if (arena_.Successor(state) != placeholder) {
            context = arena_.Successor(state);
            break;
        }
        waiting[waitingCount++] = state;
        state = 0;
    }
    // The context found must be built, or the model restarts.
    if (!arena_.IsRealContext(context))
        return false;

    const Ref carried = ArenaView::SingleState(placeholder);
    if (arena_.StateCount(context) != 1) {
        const Ref same = FindState(context, arena_.Symbol(carried));
        if (same == 0)
            return false;
        const unsigned freq = arena_.Freq(same) - 1u;
        const unsigned others = arena_.TotalFreq(context) - arena_.StateCount(context) - freq;
        // Example: freq 9 and others 6 take the second branch, (18 + 18 − 1) / 12 = 2, giving 3.
        // Freq 2 and others 8 give 1 + (10 > 8) = 2.
        arena_.SetFreq(carried, 1 + (2 * freq <= others ? (5 * freq > others)
                                                        : (2 * freq + 3 * others - 1) / (2 * others)));
    } else {
        arena_.SetFreq(carried, arena_.Freq(ArenaView::SingleState(context)));
    }

    const StateValue carriedValue = arena_.ReadState(carried);
    // The lowest-order waiting state is popped first, so each child's suffix is the child built
    // just below it.
    while (waitingCount > 0) {
        const Ref child = allocator_.AllocContext();
        if (child == 0)
            return false;
        arena_.SetStateCount(child, 1);
        arena_.SetSuffix(child, context);
        arena_.WriteState(ArenaView::SingleState(child), carriedValue);
        arena_.SetSuccessor(waiting[--waitingCount], child);
        context = child;
    }
    // At the top order the placeholder itself becomes a one-state context over the last child.
    if (orderDrop_ == 0) {
        arena_.SetStateCount(placeholder, 1);
        arena_.SetSuffix(placeholder, context);
    }
    return true;
}

Ref Model::FindState(Ref context, Byte symbol) const
{
    const unsigned count = arena_.StateCount(context);
    // A one-state context returns its state without comparing the symbol.
    if (count == 1)
        return ArenaView::SingleState(context);
    const Ref states = arena_.States(context);
    for (unsigned i = 0; i < count; ++i) {
        const Ref state = ArenaView::StateAt(states, i);
        if (arena_.Symbol(state) == symbol)
            return state;
    }
    return 0;
}

// Halves the frequencies of the current context, keeps them sorted, drops
// states that reach 0 and gives the matched state the first place.
void Model::Rescale()
{
    const Ref context = currentContext_;
    const unsigned oldCount = arena_.StateCount(context);
    const Ref states = arena_.States(context);
    // Swapping down moves matched_ to the front; the states before it each shift back one place in
    // the same order.
    for (Ref state = matched_; state != states; state -= kStateSize)
        arena_.SwapStates(state, state - kStateSize);
    arena_.SetFreq(states, arena_.Freq(states) + 4);
    unsigned total = arena_.TotalFreq(context) + 4;
    unsigned escape = total - arena_.Freq(states);
    // Below the top order halves round up: 7 becomes 4 here and 3 at the top order.
    const unsigned adder = orderDrop_ != 0;

    total = (arena_.Freq(states) + adder) / 2;
    arena_.SetFreq(states, total);
    for (unsigned i = 1; i < oldCount; ++i) {
        const Ref state = ArenaView::StateAt(states, i);
        // Subtracting every frequency leaves escape as the part of the total no state holds.
        escape -= arena_.Freq(state);
        const unsigned freq = (arena_.Freq(state) + adder) / 2;
        arena_.SetFreq(state, freq);
        total += freq;
        // Insertion keeps the frequencies in descending order after halving.
        if (freq > arena_.Freq(state - kStateSize)) {
            const StateValue moving = arena_.ReadState(state);
            Ref slot = state - kStateSize;
            while (slot != states && freq > arena_.Freq(slot - kStateSize))
                slot -= kStateSize;
            arena_.ShiftStatesUp(slot, (state - slot) / kStateSize);
            arena_.WriteState(slot, moving);
        }
    }

    unsigned count = oldCount;
    // The first frequency is at least 2 after adding 4, so the count never falls below 1.
    while (arena_.Freq(ArenaView::StateAt(states, count - 1)) == 0)
        --count;
    if (count != oldCount) {
        // Each dropped state adds 1 to the escape.
        escape += oldCount - count;
        arena_.SetStateCount(context, count);
        if (count == 1) {
            StateValue only = arena_.ReadState(states);
            do {
                // Example: freq 10 and escape 5 become 5 and 2, then 3 and 1, and the loop stops.
                only.freq = Byte(only.freq - only.freq / 2);
                escape /= 2;
            } while (escape > 1);
            allocator_.FreeUnits(states, (oldCount + 1) / 2);
            matched_ = ArenaView::SingleState(context);
            arena_.WriteState(matched_, only);
            return;
        }
    }
    // The escape is halved, rounding up.
    arena_.SetTotalFreq(context, total + escape - escape / 2);
    arena_.SetStates(context, allocator_.ShrinkUnits(states, (oldCount + 1) / 2, (count + 1) / 2));
    // After rescaling, the matched state is the first in the shrunk block.
    matched_ = arena_.States(context);
}

} // namespace talvo::ppm
