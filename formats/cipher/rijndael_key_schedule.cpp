/*
 * Expands a key of up to 32 bytes into encryption round keys, then derives the decryption keys
 * from them. Key words are held big-endian in a window of nk = rounds - 6 words, which
 * UpdateKeyWords advances in place. Each window is copied out until (rounds + 1) x 4 words are
 * written. The decryption pass reverses the key order and applies InvMixColumn to the inner keys
 * only.
 */
#include "cipher/rijndael_key_schedule.h"

#include "cipher/rijndael_tables.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <openssl/crypto.h>

namespace talvo::rijndael {
namespace {

std::uint32_t SubWord(std::uint32_t word)
{
    return Column(kSBox[word >> 24], kSBox[(word >> 16) & 0xFF], kSBox[(word >> 8) & 0xFF],
                  kSBox[word & 0xFF]);
}

std::uint32_t InvMixColumn(std::uint32_t word)
{
    // The decryption tables hold InvMixColumns of InvS[x]; indexed by S[x] they give it of x itself.
    return kDecryptTables[0][kSBox[word >> 24]] ^ kDecryptTables[1][kSBox[(word >> 16) & 0xFF]] ^
           kDecryptTables[2][kSBox[(word >> 8) & 0xFF]] ^ kDecryptTables[3][kSBox[word & 0xFF]];
}

std::uint32_t ReadWord(const Byte *p)
{
    return Column(p[0], p[1], p[2], p[3]);
}

void WriteWord(Byte *p, std::uint32_t word)
{
    p[0] = Byte(word >> 24);
    p[1] = Byte(word >> 16);
    p[2] = Byte(word >> 8);
    p[3] = Byte(word);
}

void UpdateKeyWords(std::uint32_t (&k)[8], int nk, std::uint32_t rcon)
{
    // Example for nk = 4 on the first call: k0 ^= SubWord(rotated k3) ^ (1 << 24), and each later
    // word is then XORed with the new word before it.
    k[0] ^= SubWord(std::rotl(k[nk - 1], 8)) ^ (rcon << 24);
    for (int j = 1; j < nk; ++j) {
        k[j] ^= k[j - 1];
    }
    if (nk == 8) {
        k[4] ^= SubWord(k[3]);
        for (int j = 5; j < 8; ++j) {
            k[j] ^= k[j - 1];
        }
    }
}

} // namespace

int RoundsForKeySize(std::size_t keySize)
{
    if (keySize <= 16) {
        return 10;
    }
    return keySize <= 24 ? 12 : 14;
}

void ExpandKey(ByteSpan key, RoundKeys &keys)
{
    const int rounds = RoundsForKeySize(key.size());
    // Example: 32 bytes give 14 rounds, nk = 8 and 60 words; 16 bytes give 10 rounds, nk = 4 and
    // 44 words.
    const int nk = rounds - 6;
    const std::size_t totalWords = 4 * std::size_t(rounds + 1);

    // Short keys are read from this zero-padded copy; a 20-byte key gets nk = 6 and needs 24
    // bytes.
    Byte padded[kMaxKeySize] = {};
    std::copy_n(key.begin(), std::min(key.size(), kMaxKeySize), padded);
    std::uint32_t k[8] = {};
    for (int j = 0; j < nk; ++j) {
        k[j] = ReadWord(padded + 4 * std::size_t(j));
    }

    keys.rounds = rounds;
    std::size_t written = 0;
    std::uint32_t rcon = 1;
    while (true) {
        // The word limit stops partway through a window: with nk = 6, 52 words need nine windows
        // and only four words of the last one.
        for (int j = 0; j < nk && written < totalWords; ++j, ++written) {
            WriteWord(keys.encrypt + 4 * written, k[j]);
        }
        // Breaking here saves an update whose words would never be written.
        if (written == totalWords) {
            break;
        }
        UpdateKeyWords(k, nk, rcon);
        rcon = Xtime(Byte(rcon));
    }

    for (int r = 0; r <= rounds; ++r) {
        const Byte *source = keys.encrypt + kBlockSize * (rounds - r);
        Byte *target = keys.decrypt + kBlockSize * r;
        // r = 0 takes the last encryption key and r = rounds takes the first; both are only XORed
        // in, so they stay unmixed.
        const bool outerKey = r == 0 || r == rounds;
        for (std::size_t w = 0; w < kBlockSize; w += 4) {
            const std::uint32_t word = ReadWord(source + w);
            WriteWord(target + w, outerKey ? word : InvMixColumn(word));
        }
    }

    OPENSSL_cleanse(padded, sizeof padded);
    OPENSSL_cleanse(k, sizeof k);
}

} // namespace talvo::rijndael
