/*
 * Converts between UTF-8 bytes and code points and lower-cases names for comparison. DecodeUtf8 is
 * strict. LowerCaseUtf8 builds on it, with a one-character-per-byte fallback so that any name
 * still yields a key.
 */
#include "zip/zip_text.h"

namespace talvo::zip {

void AppendUtf8(std::string &out, char32_t c)
{
    // Chosen by range: for example, U+00E9 takes the two-byte branch and becomes C3 A9.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool DecodeUtf8(ByteSpan bytes, std::u32string &out)
{
    // Cleared first; on a false return, out keeps the code points decoded before the bad sequence.
    out.clear();
    std::size_t i = 0;
    while (i < bytes.size()) {
        const Byte lead = bytes[i];
        std::size_t length = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1, c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, c = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, c = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, c = lead & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        // A sequence cut off by the end of the input is refused.
        if (length > bytes.size() - i)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            c = c << 6 | (bytes[i + k] & 0x3F);
        }
        // An overlong form such as C0 80 decodes to 0, below the minimum of 0x80, and is refused;
        // surrogates and values past U+10FFFF are refused too.
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        out += c;
        i += length;
    }
    return true;
}

std::string EncodeUtf8(std::u32string_view text)
{
    std::string out;
    // Each code point takes at least one byte, so this is a lower bound.
    out.reserve(text.size());
    for (const char32_t c : text)
        AppendUtf8(out, c);
    return out;
}

char32_t LowerCase(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    // Latin-1 capitals shift by 32 like ASCII, so U+00C9 becomes U+00E9; U+00D7 is not a letter
    // and is skipped.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    return c;
}

std::u32string LowerCaseUtf8(std::string_view utf8)
{
    std::u32string text;
    // Text that is not valid UTF-8 falls back to one character per byte, so it still gets a
    // comparable key.
    if (!DecodeUtf8(AsBytes(utf8), text))
        text.assign(utf8.begin(), utf8.end());
    for (char32_t &c : text)
        c = LowerCase(c);
    return text;
}

} // namespace talvo::zip
