// Table-driven Rijndael: four 256-word tables per direction, state held as
// four big-endian column words.

#include "cipher/feedback_mode.h"
#include "cipher/rijndael_block.h"
#include "cipher/rijndael_tables.h"

#include <openssl/crypto.h>

namespace talvo::rijndael {
namespace {

// Byte0 is the byte that comes first in memory, because LoadColumns packs each column word
// big-endian.
constexpr std::uint32_t Byte0(std::uint32_t w)
{
    return w >> 24;
}
constexpr std::uint32_t Byte1(std::uint32_t w)
{
    return (w >> 16) & 0xFF;
}
constexpr std::uint32_t Byte2(std::uint32_t w)
{
    return (w >> 8) & 0xFF;
}
constexpr std::uint32_t Byte3(std::uint32_t w)
{
    return w & 0xFF;
}

// A 16-byte block as four columns; w[0] holds bytes 0 to 3.
struct Columns {
    std::uint32_t w[4];

    friend Columns operator^(const Columns &a, const Columns &b)
    {
        return {{a.w[0] ^ b.w[0], a.w[1] ^ b.w[1], a.w[2] ^ b.w[2], a.w[3] ^ b.w[3]}};
    }
};

Columns LoadColumns(const std::uint8_t *p)
{
    Columns c;
    for (std::size_t i = 0; i < 4; ++i) {
        c.w[i] = Column(p[4 * i], p[4 * i + 1], p[4 * i + 2], p[4 * i + 3]);
    }
    return c;
}

// Writes each word big-endian, the order LoadColumns reads it, so the stored bytes do not depend
// on the host's byte order.
void StoreColumns(std::uint8_t *p, const Columns &c)
{
    for (std::size_t i = 0; i < 4; ++i) {
        p[4 * i] = std::uint8_t(c.w[i] >> 24);
        p[4 * i + 1] = std::uint8_t(c.w[i] >> 16);
        p[4 * i + 2] = std::uint8_t(c.w[i] >> 8);
        p[4 * i + 3] = std::uint8_t(c.w[i]);
    }
}

// The round keys as column words, loaded once per call rather than per round.
struct KeyWords {
    // Only rounds + 1 entries are filled; the destructor wipes all of them.
    Columns key[kMaxRoundKeys];
    int rounds;

    KeyWords(const std::uint8_t *keys, int roundCount) : rounds(roundCount)
    {
        for (int r = 0; r <= rounds; ++r, keys += 16) {
            key[r] = LoadColumns(keys);
        }
    }
    ~KeyWords() { OPENSSL_cleanse(key, sizeof key); }
    KeyWords(const KeyWords &) = delete;
    KeyWords &operator=(const KeyWords &) = delete;
};

// Each inner round does SubBytes, ShiftRows and MixColumns through the four tables: output column
// c takes row i from input column (c + i) mod 4, and then the round key is added.
Columns EncryptColumns(const KeyWords &keys, Columns s)
{
    const auto &[t0, t1, t2, t3] = kEncryptTables;
    const int rounds = keys.rounds;
    s = s ^ keys.key[0];
    for (int r = 1; r < rounds; ++r) {
        const auto &w = s.w;
        s = Columns{{t0[Byte0(w[0])] ^ t1[Byte1(w[1])] ^ t2[Byte2(w[2])] ^ t3[Byte3(w[3])],
                     t0[Byte0(w[1])] ^ t1[Byte1(w[2])] ^ t2[Byte2(w[3])] ^ t3[Byte3(w[0])],
                     t0[Byte0(w[2])] ^ t1[Byte1(w[3])] ^ t2[Byte2(w[0])] ^ t3[Byte3(w[1])],
                     t0[Byte0(w[3])] ^ t1[Byte1(w[0])] ^ t2[Byte2(w[1])] ^ t3[Byte3(w[2])]}} ^
            keys.key[r];
    }
    // The last round has no MixColumns, so it uses the S-box alone and builds each column from
    // four substituted bytes.
    const auto &w = s.w;
    const auto &box = kSBox;
    return Columns{{Column(box[Byte0(w[0])], box[Byte1(w[1])], box[Byte2(w[2])], box[Byte3(w[3])]),
                    Column(box[Byte0(w[1])], box[Byte1(w[2])], box[Byte2(w[3])], box[Byte3(w[0])]),
                    Column(box[Byte0(w[2])], box[Byte1(w[3])], box[Byte2(w[0])], box[Byte3(w[1])]),
                    Column(box[Byte0(w[3])], box[Byte1(w[0])], box[Byte2(w[1])], box[Byte3(w[2])])}} ^
           keys.key[rounds];
}

// Runs the equivalent inverse cipher on ExpandKey's decryption keys. InvShiftRows makes output
// column c take row i from column (c - i) mod 4; for example, column 0 takes its rows from columns
// 0, 3, 2 and 1.
Columns DecryptColumns(const KeyWords &keys, Columns s)
{
    const auto &[t0, t1, t2, t3] = kDecryptTables;
    const int rounds = keys.rounds;
    s = s ^ keys.key[0];
    for (int r = 1; r < rounds; ++r) {
        const auto &w = s.w;
        s = Columns{{t0[Byte0(w[0])] ^ t1[Byte1(w[3])] ^ t2[Byte2(w[2])] ^ t3[Byte3(w[1])],
                     t0[Byte0(w[1])] ^ t1[Byte1(w[0])] ^ t2[Byte2(w[3])] ^ t3[Byte3(w[2])],
                     t0[Byte0(w[2])] ^ t1[Byte1(w[1])] ^ t2[Byte2(w[0])] ^ t3[Byte3(w[3])],
                     t0[Byte0(w[3])] ^ t1[Byte1(w[2])] ^ t2[Byte2(w[1])] ^ t3[Byte3(w[0])]}} ^
            keys.key[r];
    }
    const auto &w = s.w;
    const auto &box = kInverseSBox;
    return Columns{{Column(box[Byte0(w[0])], box[Byte1(w[3])], box[Byte2(w[2])], box[Byte3(w[1])]),
                    Column(box[Byte0(w[1])], box[Byte1(w[0])], box[Byte2(w[3])], box[Byte3(w[2])]),
                    Column(box[Byte0(w[2])], box[Byte1(w[1])], box[Byte2(w[0])], box[Byte3(w[3])]),
                    Column(box[Byte0(w[3])], box[Byte1(w[2])], box[Byte2(w[1])], box[Byte3(w[0])])}} ^
           keys.key[rounds];
}

struct TableTransform {
    using Block = Columns;
    // With one lane, DecodeWholeBlocks decodes one block at a time, and Decrypt handles each block
    // in turn.
    static constexpr std::size_t kLanes = 1;

    KeyWords keys;

    static Block Load(const std::uint8_t *p) { return LoadColumns(p); }
    static void Store(std::uint8_t *p, const Block &b) { StoreColumns(p, b); }
    Block Encrypt(const Block &b) const { return EncryptColumns(keys, b); }
    template <std::size_t N> void Decrypt(const Block (&in)[N], Block (&out)[N]) const
    {
        for (std::size_t i = 0; i < N; ++i) {
            out[i] = DecryptColumns(keys, in[i]);
        }
    }
};

void EncryptBlock(const std::uint8_t *keys, int rounds, const std::uint8_t *in, std::uint8_t *out)
{
    // The KeyWords temporary lives to the end of this full expression, so its destructor wipes the
    // loaded keys right after the block is stored.
    StoreColumns(out, EncryptColumns(KeyWords(keys, rounds), LoadColumns(in)));
}

void EncodeBlocks(const std::uint8_t *keys, int rounds, std::uint8_t *feedback, const std::uint8_t *in,
                  std::uint8_t *out, std::size_t blocks)
{
    // The keys are loaded into column words once per call, not once per block, and are wiped when
    // transform goes out of scope.
    const TableTransform transform{{keys, rounds}};
    EncodeWholeBlocks(transform, feedback, in, out, blocks);
}

void DecodeBlocks(const std::uint8_t *keys, int rounds, std::uint8_t *feedback, const std::uint8_t *in,
                  std::uint8_t *out, std::size_t blocks)
{
    // Built from the decryption keys, while DecodeWholeBlocks still chains the feedback with the
    // ciphertext.
    const TableTransform transform{{keys, rounds}};
    DecodeWholeBlocks(transform, feedback, in, out, blocks);
}

} // namespace

// The table Transforms returns when the hardware transforms are absent or software is forced.
const BlockTransforms kSoftwareTransforms = {EncryptBlock, EncodeBlocks, DecodeBlocks};

} // namespace talvo::rijndael
