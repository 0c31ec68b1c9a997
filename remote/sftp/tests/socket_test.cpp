#include "sftp/socket.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

struct TAddressCase {
    std::string host;
    std::optional<std::vector<std::uint8_t>> bytes; // none: a name for the resolver or a proxy
};

class NumericAddressTest : public testing::TestWithParam<TAddressCase> {};

// The proxy handshakes send these bytes as the destination, so a name taken for an
// address (or the reverse) would connect somewhere else.
TEST_P(NumericAddressTest, GivesTheAddressBytesOrNoneForAName)
{
    EXPECT_EQ(NumericAddress(GetParam().host), GetParam().bytes);
}

using TBytes = std::vector<std::uint8_t>;

INSTANTIATE_TEST_SUITE_P(
    Hosts, NumericAddressTest,
    testing::Values(TAddressCase{"127.0.0.1", TBytes{127, 0, 0, 1}},
                    TAddressCase{"192.168.10.254", TBytes{192, 168, 10, 254}},
                    TAddressCase{"::1", TBytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
                    TAddressCase{"fe80::2", TBytes{0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
                    TAddressCase{"localhost", std::nullopt}, TAddressCase{"sftp.example.org", std::nullopt},
                    TAddressCase{"256.1.1.1", std::nullopt}, TAddressCase{"127.0.0.1 ", std::nullopt},
                    TAddressCase{"", std::nullopt}));

} // namespace
} // namespace talvo
