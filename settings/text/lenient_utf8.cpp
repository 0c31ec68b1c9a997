/*
 * Converts between QString and UTF-8 without rejecting bad input. EncodeUtf8Units writes each
 * UTF-16 unit as UTF-8 and combines a high surrogate followed by a low one into a single code; any
 * other surrogate is encoded on its own. DecodeUtf8Lenient decodes well-formed sequences. Any byte
 * that does not start one becomes the QChar of the same value, as in Latin-1, and decoding goes on
 * from the next byte.
 */
#include "text/lenient_utf8.h"

namespace talvo {
namespace {

void AppendUnit(std::string &out, char32_t code)
{
    // One to four bytes by range. For example, U+00E9 gives 0xC0 | 0x03 = 0xC3, then 0x80 | 0x29 =
    // 0xA9.
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (code >> 18)));
        out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
}

// Continuation bytes a lead byte announces; 0 for a byte that leads nothing.
int ContinuationCount(unsigned char lead)
{
    // Continuation bytes (0x80–0xBF) and 0xF8 and above give 0. 0xC0 and 0xC1 give 1, but every
    // code they can carry fails the SmallestCode check.
    if (lead >= 0xC0 && lead < 0xE0) {
        return 1;
    }
    if (lead >= 0xE0 && lead < 0xF0) {
        return 2;
    }
    if (lead >= 0xF0 && lead < 0xF8) {
        return 3;
    }
    return 0;
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The smallest code a sequence with that many continuation bytes may carry:
// a longer form of a smaller code (an overlong "/" as C0 AF) is no UTF-8.
char32_t SmallestCode(int continuationCount)
{
    return continuationCount == 1 ? 0x80 : continuationCount == 2 ? 0x800 : 0x10000;
}

} // namespace

std::string EncodeUtf8Units(const QString &text)
{
    std::string out;
    // One byte per unit is reserved, a lower bound on the final size.
    out.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            AppendUnit(out, QChar::surrogateToUcs4(unit, text[i + 1]));
            ++i;
        } else {
            AppendUnit(out, unit.unicode());
        }
    }
    return out;
}

QString DecodeUtf8Lenient(std::string_view bytes)
{
    QString text;
    text.reserve(qsizetype(bytes.size()));
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const int count = ContinuationCount(lead);
        // ASCII bytes and bytes that lead nothing are both copied as a single QChar.
        if (lead < 0x80 || count == 0) {
            text.append(QChar(char16_t(lead)));
            ++i;
            continue;
        }
        // When the announced continuation bytes would run past the end, the lead byte is kept as a
        // QChar and the loop ends.
        if (i + std::size_t(count) >= bytes.size()) {
            text.append(QChar(char16_t(lead)));
            break;
        }
        // 0x3F >> count keeps the payload bits of the lead: 0x1F for a two-byte form, 0x0F for
        // three and 0x07 for four. For example, C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t code = lead & (0x3F >> count);
        bool wellFormed = true;
        for (int k = 1; k <= count; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + std::size_t(k)]);
            wellFormed = wellFormed && IsContinuation(next);
            code = (code << 6) | (next & 0x3F);
        }
        // On rejection only the lead byte is consumed, so the bytes after it are read again on
        // their own. An overlong form such as C0 AF fails here.
        if (!wellFormed || code < SmallestCode(count) || code > 0x10FFFF) {
            text.append(QChar(char16_t(lead)));
            ++i;
            continue;
        }
        // Codes above U+FFFF need a surrogate pair in UTF-16.
        if (code >= 0x10000) {
            text.append(QChar(QChar::highSurrogate(code)));
            text.append(QChar(QChar::lowSurrogate(code)));
        } else {
            text.append(QChar(char16_t(code)));
        }
        i += std::size_t(count) + 1;
    }
    return text;
}

} // namespace talvo
