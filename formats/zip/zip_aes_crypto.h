#pragma once
// WinZip AES entry encryption (AE-1/AE-2): PBKDF2-HMAC-SHA1 (1000 iterations)
// derives the AES key, the HMAC key and a 2-byte password verifier from the
// password and the entry's salt; the data run through AES in counter mode with
// a little-endian 64-bit counter; HMAC-SHA1 over the encrypted bytes, cut to
// 10 bytes, authenticates the entry. One transform per entry.

#include "common/bytes.h"

#include <array>
#include <memory>

namespace talvo::zip {

inline constexpr std::size_t kAesAuthenticationCodeSize = 10;
inline constexpr std::size_t kAesVerifierSize = 2;

class TAESCryptoTransform {
public:
    // strength: 1, 2 or 3 (128, 192, 256-bit keys).
    explicit TAESCryptoTransform(int strength);
    ~TAESCryptoTransform();
    TAESCryptoTransform(const TAESCryptoTransform &) = delete;
    TAESCryptoTransform &operator=(const TAESCryptoTransform &) = delete;

    std::size_t KeyLength() const { return keyLength_; }
    std::size_t SaltLength() const { return keyLength_ / 2; }
    std::size_t GetEncryptionHeaderSize() const { return SaltLength() + kAesVerifierSize; }

    // Derives the keys from the password and the salt read from the entry's
    // encryption header (salt then verifier); true when the verifier matches.
    bool ReadEncryptionHeader(ByteSpan header, ByteSpan password);

    // In place: the HMAC takes the encrypted bytes, then the key stream is applied.
    void DecryptBuffer(MutableByteSpan data);

    // True when the stored code differs from the one computed over the data
    // (the entry FAILS), compared in constant time.
    bool CheckAuthenticationCode(ByteSpan storedCode);

private:
    struct State;
    void ApplyKeyStream(MutableByteSpan data);

    std::size_t keyLength_;
    std::unique_ptr<State> state_;
};

} // namespace talvo::zip
