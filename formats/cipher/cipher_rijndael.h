#pragma once
// Rijndael in the feedback chaining mode of the sealed formats.
//
// A cipher is keyed from a pass phrase: the key is the RIPEMD-128 or
// RIPEMD-256 digest of the pass phrase's bytes (its Windows-1252 form), and the
// feedback register starts at F0 = E_K(16 x 0xFF). 16- and 24-byte keys use
// the FIPS-197 key schedule; 25- to 32-byte keys use the sealed schedule,
// which differs from FIPS-197 AES-256 from word 12 on.
//
// Mode 0, with F the feedback register:
//   encrypt a whole block P:  C = E(P ^ F);  F ^= C
//   decrypt a whole block C:  P = D(C) ^ F;  F ^= C
//   a tail of n < 16 bytes:   B = E(F); out = in ^ B[0..n); F ^= B
// The output is always exactly as long as the input; the feedback carries over
// from one call to the next on the same object.

#include "cipher/key_hash.h"
#include "cipher/rijndael_key_schedule.h"
#include "common/bytes.h"

#include <array>

namespace talvo {

class TCipher_Rijndael {
public:
    static constexpr int KeySize = 32;
    static constexpr int BufSize = 16;

    // An empty pass phrase leaves the cipher uninitialized.
    explicit TCipher_Rijndael(ByteSpan passPhrase, TKeyHash keyHash = kDefaultKeyHash);
    ~TCipher_Rijndael();
    TCipher_Rijndael(const TCipher_Rijndael &) = delete;
    TCipher_Rijndael &operator=(const TCipher_Rijndael &) = delete;

    void InitKey(ByteSpan passPhrase);
    // Keys longer than KeySize are cut; the feedback starts at E(16 x 0xFF).
    void Init(ByteSpan key);

    // Source and Dest must be the same size and either the same buffer or
    // disjoint; otherwise std::invalid_argument. Raise ECipherException code 3
    // when the cipher is not initialized.
    void EncodeBuffer(ByteSpan source, MutableByteSpan dest);
    void DecodeBuffer(ByteSpan source, MutableByteSpan dest);

    // Wipes the key material and returns to the uninitialized state.
    void Protect();

    bool Initialized() const { return initialized_; }
    int Rounds() const { return keys_.rounds; }
    TKeyHash KeyHash() const { return keyHash_; }

    // Block transforms of the processor's AES instructions when present.
    static bool HardwareAvailable();
    // Tests and benchmarks compare both paths; the default uses hardware when present.
    static void ForceSoftware(bool software);

private:
    void CheckCall(ByteSpan source, MutableByteSpan dest) const;
    // A tail of fewer than 16 bytes: B = E(F); out = in ^ B; F ^= B.
    void CodeTail(ByteSpan source, MutableByteSpan dest);

    TKeyHash keyHash_;
    bool initialized_ = false;
    alignas(16) std::array<Byte, BufSize> feedback_{};
    rijndael::RoundKeys keys_;
};

} // namespace talvo
