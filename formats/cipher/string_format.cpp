/*
 * Converts byte strings to and from text forms chosen by number: format 1 copies the bytes as
 * characters unchanged, and format 16 writes upper-case hexadecimal and reads it back through a
 * per-character class table built at compile time. Both public functions return empty for empty
 * input or format 0 and raise EStringFormat for any other number. Reading hexadecimal first
 * rejects the whole text if any character is outside the table, so a bad character anywhere yields
 * no partial result.
 */
#include "cipher/string_format.h"

#include "cipher/cipher_errors.h"

#include <array>

namespace talvo {
namespace {

constexpr std::string_view kHexName = "Hexadecimal";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
// Every character a hexadecimal text may hold; the first 18 have a meaning.
constexpr std::string_view kHexTable = "0123456789ABCDEFX$ abcdefhHx()[]{},;:-_/\\*+\"'\t\n\r";

// Invalid is the zero value, so every byte value that MakeHexClasses never visits keeps the
// Invalid role.
enum class HexRole : std::uint8_t { Invalid, Nibble, Restart, Skip };

struct HexClass {
    HexRole role = HexRole::Invalid;
    Byte nibble = 0;
};

constexpr char UpperCase(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Each table character is upper-cased and looked up among the first 18: positions 0 to 15 give a
// nibble, so 'a' and 'A' both give 10; 'X' and '$' restart, and 'x' does too after upper-casing;
// the rest, such as 'h' or a tab, are skipped.
constexpr std::array<HexClass, 256> MakeHexClasses()
{
    std::array<HexClass, 256> classes{};
    for (const char c : kHexTable) {
        const std::size_t meaning = kHexTable.substr(0, 18).find(UpperCase(c));
        HexClass &entry = classes[static_cast<unsigned char>(c)];
        if (meaning < 16) {
            entry = {HexRole::Nibble, Byte(meaning)};
        } else if (meaning < 18) {
            entry = {HexRole::Restart, 0};
        } else {
            entry = {HexRole::Skip, 0};
        }
    }
    return classes;
}

constexpr std::array<HexClass, 256> kHexClasses = MakeHexClasses();

const HexClass &ClassOf(char c)
{
    return kHexClasses[static_cast<unsigned char>(c)];
}

std::string ToHex(ByteSpan data)
{
    std::string text;
    // Two digits per byte with the high nibble first, so 0x3C gives "3C".
    text.reserve(2 * data.size());
    for (const Byte b : data) {
        text += kHexDigits[b >> 4];
        text += kHexDigits[b & 0x0F];
    }
    return text;
}

// The whole text is checked before decoding starts. The first "X" or "$"
// drops everything decoded so far, a pending nibble included; later ones are
// skipped like the separators. A lone final nibble is dropped.
Bytes FromHex(std::string_view text)
{
    for (const char c : text) {
        if (ClassOf(c).role == HexRole::Invalid) {
            throw EStringFormat("Input is not an valid " + std::string(kHexName) + " Format.");
        }
    }
    Bytes data;
    data.reserve(text.size() / 2);
    // Only the first restart clears the output: "12X34X56" decodes to 34 56, because the second X
    // is ignored like a separator.
    bool restarted = false;
    int pendingNibble = -1;
    for (const char c : text) {
        const HexClass &entry = ClassOf(c);
        if (entry.role == HexRole::Nibble) {
            if (pendingNibble < 0) {
                pendingNibble = entry.nibble;
            } else {
                data.push_back(Byte(pendingNibble << 4 | entry.nibble));
                pendingNibble = -1;
            }
        } else if (entry.role == HexRole::Restart && !restarted) {
            restarted = true;
            data.clear();
            pendingNibble = -1;
        }
    }
    return data;
}

// Being noreturn lets the switch defaults below end without a return statement.
[[noreturn]] void ThrowUnknownFormat(int format)
{
    throw EStringFormat("String Format \"" + std::to_string(format) + "\" not exists.");
}

} // namespace

std::string ConvertToFormat(ByteSpan data, int format)
{
    if (data.empty() || format == 0) {
        return {};
    }
    switch (format) {
    case kFormatCopy:
        return std::string(AsText(data));
    case kFormatHex:
        return ToHex(data);
    default:
        ThrowUnknownFormat(format);
    }
}

Bytes ConvertFromFormat(std::string_view text, int format)
{
    if (text.empty() || format == 0) {
        return {};
    }
    switch (format) {
    case kFormatCopy:
        return Bytes(text.begin(), text.end());
    case kFormatHex:
        return FromHex(text);
    default:
        ThrowUnknownFormat(format);
    }
}

} // namespace talvo
