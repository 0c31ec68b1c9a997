#pragma once
// Whole blocks of the sealed formats' feedback chaining mode (mode 0), written
// once for every block transform. With F the feedback register:
//   encrypt P:  C = E(P ^ F);  F ^= C
//   decrypt C:  P = D(C) ^ F;  F ^= C
// Decryption never waits on a previous plaintext, so up to Transform::kLanes
// blocks are decrypted together.
//
// `Transform` supplies a value type Block with operator^, Load(const Byte *),
// Store(Byte *, Block), Encrypt(Block) and Decrypt<N>(const Block (&)[N],
// Block (&)[N]) for N = 1 and N = kLanes. In and out may be the same buffer.
//
// Only type headers are included on purpose: the AES instruction file
// instantiates this, and no inline code built with those instructions may be
// shared with code that runs on processors without them.

#include <cstddef>
#include <cstdint>

namespace talvo::rijndael {

template <class Transform>
void EncodeWholeBlocks(const Transform &transform, std::uint8_t *feedback, const std::uint8_t *in,
                       std::uint8_t *out, std::size_t blocks)
{
    auto f = transform.Load(feedback);
    for (; blocks > 0; --blocks, in += 16, out += 16) {
        const auto c = transform.Encrypt(transform.Load(in) ^ f);
        transform.Store(out, c);
        f = f ^ c;
    }
    transform.Store(feedback, f);
}

// Decodes N blocks whose decryptions are independent, then chains them;
// returns the feedback left after the last one. The loops are unrolled so
// that the blocks stay in registers.
template <std::size_t N, class Transform>
typename Transform::Block DecodeLanes(const Transform &transform, typename Transform::Block f,
                                      const std::uint8_t *in, std::uint8_t *out)
{
    typename Transform::Block cipherText[N];
    typename Transform::Block decrypted[N];
#pragma GCC unroll 16
    for (std::size_t i = 0; i < N; ++i) {
        cipherText[i] = transform.Load(in + 16 * i);
    }
    transform.template Decrypt<N>(cipherText, decrypted);
#pragma GCC unroll 16
    for (std::size_t i = 0; i < N; ++i) {
        transform.Store(out + 16 * i, decrypted[i] ^ f);
        f = f ^ cipherText[i];
    }
    return f;
}

template <class Transform>
void DecodeWholeBlocks(const Transform &transform, std::uint8_t *feedback, const std::uint8_t *in,
                       std::uint8_t *out, std::size_t blocks)
{
    constexpr std::size_t lanes = Transform::kLanes;
    auto f = transform.Load(feedback);
    for (; blocks >= lanes; blocks -= lanes, in += 16 * lanes, out += 16 * lanes) {
        f = DecodeLanes<lanes>(transform, f, in, out);
    }
    for (; blocks > 0; --blocks, in += 16, out += 16) {
        f = DecodeLanes<1>(transform, f, in, out);
    }
    transform.Store(feedback, f);
}

} // namespace talvo::rijndael
