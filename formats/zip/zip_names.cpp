/*
 * Converts item names between their stored forms and UTF-8. Decoding takes the bytes as UTF-8 when
 * the flag is set and they are valid, and otherwise maps each byte through the OEM or ANSI table.
 * Encoding runs the other way through CharactersOf and AnsiThenOem. Both Unicode extra fields are
 * built from the same name: one holds UTF-16 units after a signature, the other holds the UTF-8
 * name after the CRC-32 of the header bytes it replaces.
 */
#include "zip/zip_names.h"

#include "zip/zip_byte_writer.h"
#include "zip/zip_codepages.h"
#include "zip/zip_crc.h"
#include "zip/zip_cursor.h"
#include "zip/zip_text.h"

#include <algorithm>

namespace talvo::zip {

std::string DecodeStoredName(ByteSpan nameBytes, std::uint16_t flags, bool oemFileNames)
{
    // Bytes after the first zero are ignored.
    const auto end = std::find(nameBytes.begin(), nameBytes.end(), Byte(0));
    const ByteSpan name(nameBytes.begin(), end);
    std::u32string text;
    // Invalid UTF-8 under the flag falls through to the code-page mapping rather than failing.
    if ((flags & kFlagUtf8Name) && DecodeUtf8(name, text))
        return EncodeUtf8(text);
    std::string out;
    for (const Byte b : name)
        AppendUtf8(out, oemFileNames ? Cp850ToUnicode(b) : Cp1252ToUnicode(b));
    return out;
}

std::optional<std::string> ParseUnicodeField(ByteSpan data)
{
    ByteCursor cursor(data);
    // Eight bytes are needed for the signature and the count.
    if (cursor.Remaining() < 8 || AsText(cursor.Take(4)) != "NUCX")
        return std::nullopt;
    const std::uint32_t count = cursor.ReadU32();
    std::u32string text;
    // The count is followed only as far as whole units remain in the data.
    for (std::uint32_t i = 0; i < count && cursor.Remaining() >= 2; ++i) {
        char32_t unit = cursor.ReadU16();
        // For example, D83D then DE00 give 0x10000 + (0x3D << 10) + 0x200 = U+1F600; a high
        // surrogate followed by a non-low unit consumes both units and yields U+FFFD.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count && cursor.Remaining() >= 2) {
            const char32_t low = cursor.ReadU16();
            ++i;
            if (low >= 0xDC00 && low <= 0xDFFF)
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            else
                unit = 0xFFFD;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            unit = 0xFFFD;
        }
        // A zero unit ends the name.
        if (unit == 0)
            break;
        text += unit;
    }
    return EncodeUtf8(text);
}

namespace {

// Names are UTF-8 by construction; a stray invalid byte is kept as the
// character of the same value rather than dropped.
std::u32string CharactersOf(std::string_view utf8Name)
{
    std::u32string text;
    if (!DecodeUtf8(AsBytes(utf8Name), text)) {
        const auto bytes = AsBytes(utf8Name);
        text.assign(bytes.begin(), bytes.end());
    }
    return text;
}

Byte AnsiThenOem(char32_t c, bool oemFileNames)
{
    // The character passes through 1252 first, so one that 1252 lacks becomes "?" even when 850
    // has it.
    const auto ansi = UnicodeToCp1252(c);
    if (!ansi)
        return '?';
    if (!oemFileNames)
        return *ansi;
    return UnicodeToCp850(Cp1252ToUnicode(*ansi)).value_or(Byte('?'));
}

} // namespace

Bytes EncodeStoredName(std::string_view utf8Name, std::uint16_t flags, bool oemFileNames)
{
    if (flags & kFlagUtf8Name) {
        const auto bytes = AsBytes(utf8Name);
        return Bytes(bytes.begin(), bytes.end());
    }
    Bytes out;
    for (const char32_t c : CharactersOf(utf8Name))
        out.push_back(AnsiThenOem(c, oemFileNames));
    return out;
}

Bytes MakeUnicodeField(std::string_view utf8Name)
{
    std::u16string units;
    for (const char32_t c : CharactersOf(utf8Name)) {
        if (c < 0x10000) {
            units += char16_t(c);
        } else {
            // For example, U+1F600 leaves 0xF600, which splits into high 0xD83D and low 0xDE00.
            units += char16_t(0xD800 + ((c - 0x10000) >> 10));
            units += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    ByteWriter out;
    out.Append(AsBytes("NUCX"));
    out.PutU32(std::uint32_t(units.size()));
    for (const char16_t unit : units)
        out.PutU16(unit);
    return out.Data();
}

Bytes MakeUnicodePathField(ByteSpan storedName, std::string_view utf8Name)
{
    ByteWriter out;
    out.PutU8(1);
    // The standard CRC-32 of the exact header bytes, so a reader can tell whether the field still
    // matches the stored name.
    out.PutU32(ZipCrc32Update(0xFFFFFFFFu, storedName) ^ 0xFFFFFFFFu);
    out.Append(AsBytes(utf8Name));
    return out.Data();
}

} // namespace talvo::zip
