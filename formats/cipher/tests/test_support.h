#pragma once
// Helpers of the cipher tests: hexadecimal literals and fixture files, kept
// apart from the code under test.

#include "common/bytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace talvo::test {

inline Bytes Hex(std::string_view digits)
{
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        bytes.push_back(Byte(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

inline Bytes ReadFixture(const std::filesystem::path &relative)
{
    const std::filesystem::path path = std::filesystem::path(TALVO_TESTDATA_DIR) / relative;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("missing fixture " + path.string());
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace talvo::test
