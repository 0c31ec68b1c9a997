#include "zip/zip_names.h"

#include "zip/zip_codepages.h"
#include "zip/zip_cursor.h"
#include "zip/zip_text.h"

#include <algorithm>

namespace talvo::zip {

std::string DecodeStoredName(ByteSpan nameBytes, std::uint16_t flags, bool oemFileNames)
{
    const auto end = std::find(nameBytes.begin(), nameBytes.end(), Byte(0));
    const ByteSpan name(nameBytes.begin(), end);
    std::u32string text;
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
    if (cursor.Remaining() < 8 || AsText(cursor.Take(4)) != "NUCX")
        return std::nullopt;
    const std::uint32_t count = cursor.ReadU32();
    std::u32string text;
    for (std::uint32_t i = 0; i < count && cursor.Remaining() >= 2; ++i) {
        char32_t unit = cursor.ReadU16();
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
        if (unit == 0)
            break;
        text += unit;
    }
    return EncodeUtf8(text);
}

} // namespace talvo::zip
