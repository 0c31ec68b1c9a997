/*
 * Maps between UTF-16 code units and Windows-1252 bytes. Units below 0x80 and from 0xA0 to 0xFF
 * are their own byte. The 32 bytes 0x80 to 0x9F go through one table, looked up by index when
 * decoding and searched linearly when encoding. Encoding fails as a whole on the first unit that
 * has no byte, while decoding accepts every byte.
 */
#include "text/windows1252.h"

#include <algorithm>
#include <array>

namespace talvo {
namespace {

// Characters of the bytes 0x80 to 0x9F; the other bytes are their Latin-1 code.
constexpr std::array<char16_t, 32> kHighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::optional<char> EncodeUnit(char16_t unit)
{
    // Units 0x80 to 0x9F are excluded here because those bytes stand for the table's characters,
    // not their Latin-1 codes.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
        return char(unit);
    }
    const auto found = std::find(kHighControlRange.begin(), kHighControlRange.end(), unit);
    if (found == kHighControlRange.end()) {
        return std::nullopt;
    }
    // A unit's position in the table gives its byte: the entry at index 3 encodes as 0x83.
    return char(0x80 + (found - kHighControlRange.begin()));
}

} // namespace

std::optional<std::string> ToWindows1252(const QString &text)
{
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    for (const QChar ch : text) {
        const auto byte = EncodeUnit(ch.unicode());
        if (!byte) {
            return std::nullopt;
        }
        bytes.push_back(*byte);
    }
    return bytes;
}

QString FromWindows1252(std::string_view bytes)
{
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        // Inside this range, value - 0x80 is always 0 to 31, the bounds of the table.
        const bool inControlRange = value >= 0x80 && value < 0xA0;
        text.append(QChar(inControlRange ? kHighControlRange[value - 0x80] : char16_t(value)));
    }
    return text;
}

} // namespace talvo
