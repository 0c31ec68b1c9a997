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
inline constexpr std::uint16_t kAesMethod = 99;
inline constexpr std::uint16_t kAesVersion = 2;

// The data of the AES extra field (0x9901): AE version 2, vendor "AE", the
// strength and the compression method under the encryption.
Bytes AesExtraFieldData(int strength, std::uint16_t actualMethod);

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

    // Draws a new salt and derives the keys from it; returns the encryption
    // header to write before the data (salt then verifier). Salt bytes range
    // over 0-254, as the format's writers have always drawn them.
    Bytes StartEncryption(ByteSpan password);
    // In place: the key stream is applied, then the HMAC takes the result.
    void EncryptBuffer(MutableByteSpan data);
    // The code to write after the data; ends the HMAC, so it is taken once.
    std::array<Byte, kAesAuthenticationCodeSize> GetAuthenticationCode();

    // True when the stored code differs from the one computed over the data
    // (the entry FAILS), compared in constant time.
    bool CheckAuthenticationCode(ByteSpan storedCode);

private:
    struct State;
    // Sets up the cipher and the HMAC; returns the password verifier.
    std::array<Byte, kAesVerifierSize> DeriveKeys(ByteSpan salt, ByteSpan password);
    void ApplyKeyStream(MutableByteSpan data);
    // Ends the HMAC: the first 10 bytes of its value.
    std::array<Byte, kAesAuthenticationCodeSize> FinishMac();

    std::size_t keyLength_;
    std::unique_ptr<State> state_;
};

} // namespace talvo::zip
