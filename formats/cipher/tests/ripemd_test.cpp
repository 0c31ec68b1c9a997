/*
 * Checks the RIPEMD-128 and RIPEMD-256 functions against fixed digests. PublishedVectors builds
 * one table of inputs with both expected digests as hex text. The parameterized suite runs
 * MatchPublishedDigests once per row, hashing the same input with both functions and comparing the
 * results byte by byte.
 */
#include "cipher/ripemd.h"

#include "cipher/tests/test_support.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

// `name` becomes the generated test's name, so it must be unique and made of letters, digits or
// underscores. `input` is a std::string so that built inputs such as a million letters fit. The
// digests are hex text read through test::Hex.
struct DigestCase {
    const char *name;
    std::string input;
    const char *ripemd128;
    const char *ripemd256;
};

// The test vectors published with the two hash functions.
std::vector<DigestCase> PublishedVectors()
{
    // Eight copies of the ten digits give an 80-character input.
    std::string eightTimesDigits;
    for (int i = 0; i < 8; ++i) {
        eightTimesDigits += "1234567890";
    }
    // The million-letter input is built once, when the table is made for instantiation.
    return {
        {"Empty", "", "cdf26213a150dc3ecb610f18f6b38b46",
         "02ba4c4e5f8ecd1877fc52d64d30e37a2d9774fb1e5d026380ae0168e3c5522d"},
        {"A", "a", "86be7afa339d0fc7cfc785e72f578d33",
         "f9333e45d857f5d90a91bab70a1eba0cfb1be4b0783c9acfcd883a9134692925"},
        {"Abc", "abc", "c14a12199c66e4ba84636b0f69144c77",
         "afbd6e228b9d8cbbcef5ca2d03e6dba10ac0bc7dcbe4680e1e42d2e975459b65"},
        {"MessageDigest", "message digest", "9e327b3d6e523062afc1132d7df9d1b8",
         "87e971759a1ce47a514d5c914c392c9018c7c46bc14465554afcdf54a5070c0e"},
        {"Alphabet", "abcdefghijklmnopqrstuvwxyz", "fd2aa607f71dc8f510714922b371834e",
         "649d3034751ea216776bf9a18acc81bc7896118a5197968782dd1fd97d8d5133"},
        {"Overlapping56", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "a1aa0689d0fafa2ddc22e88b49133a06",
         "3843045583aac6c8c8d9128573e7a9809afb2a0f34ccc36ea9e72f16f6368e3f"},
        {"Alphanumeric62", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d1e959eb179c911faea4624c60c5c702",
         "5740a408ac16b720b84424ae931cbb1fe363d1d0bf4017f1a89f7ea6de77a0b8"},
        {"EightTimesDigits", eightTimesDigits, "3f45ef194732c2dbb2c4a2c769795fa3",
         "06fdcc7a409548aaf91368c06a6275b553e3f099bf0ea4edfd6778df89a890dd"},
        {"MillionA", std::string(1000000, 'a'), "4a7f5723f954eba1216c9d8f6320431f",
         "ac953744e10e31514c150d4d8d7b677342e33399788296e43ae4850ce4f97978"},
    };
}

class RipeMDVectors : public testing::TestWithParam<DigestCase> {};

TEST_P(RipeMDVectors, MatchPublishedDigests)
{
    const DigestCase &c = GetParam();
    // AsBytes views the input without copying; the empty case gives a zero-length span.
    const auto digest128 = THash_RipeMD128(AsBytes(c.input));
    const auto digest256 = THash_RipeMD256(AsBytes(c.input));
    // The digest is copied into Bytes so that both sides compare as vectors; 32 hex digits give 16
    // bytes, 64 give 32.
    EXPECT_EQ(Bytes(digest128.begin(), digest128.end()), test::Hex(c.ripemd128));
    EXPECT_EQ(Bytes(digest256.begin(), digest256.end()), test::Hex(c.ripemd256));
}

// Each instance is named after its row, for example
// Published/RipeMDVectors.MatchPublishedDigests/Empty.
INSTANTIATE_TEST_SUITE_P(Published, RipeMDVectors, testing::ValuesIn(PublishedVectors()),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace talvo
