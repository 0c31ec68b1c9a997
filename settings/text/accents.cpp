#include "text/accents.h"

#include <array>

namespace talvo {
namespace {

struct AccentedLetter {
    unsigned char latin1;
    char plain;
};

// é è ê ë à â ä î ï û ù ü ç Ä É ô Ü Â À Ê Ë È Ô Û Ù Î; the UTF-8 form of each
// is 0xC3 followed by its Windows-1252 byte minus 0x40.
constexpr std::array<AccentedLetter, 26> kAccents = {{
    {0xE9, 'e'}, {0xE8, 'e'}, {0xEA, 'e'}, {0xEB, 'e'}, {0xE0, 'a'}, {0xE2, 'a'}, {0xE4, 'a'},
    {0xEE, 'i'}, {0xEF, 'i'}, {0xFB, 'u'}, {0xF9, 'u'}, {0xFC, 'u'}, {0xE7, 'c'}, {0xC4, 'A'},
    {0xC9, 'E'}, {0xF4, 'o'}, {0xDC, 'U'}, {0xC2, 'A'}, {0xC0, 'A'}, {0xCA, 'E'}, {0xCB, 'E'},
    {0xC8, 'E'}, {0xD4, 'O'}, {0xDB, 'U'}, {0xD9, 'U'}, {0xCE, 'I'},
}};

constexpr std::string_view kEuroUtf8 = "\xE2\x82\xAC";
constexpr char kEuroLatin1 = '\x80';
constexpr char kUtf8Lead = '\xC3';

std::string Utf8Form(const AccentedLetter &letter)
{
    return {kUtf8Lead, char(letter.latin1 - 0x40)};
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

// A Windows-1252 euro byte, except where it is the second byte of the UTF-8
// form of "À" made by the letter replacements.
std::string ReplaceLoneEuroBytes(std::string_view text, std::string_view to)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool followsLead = i > 0 && text[i - 1] == kUtf8Lead;
        if (text[i] == kEuroLatin1 && !followsLead) {
            out.append(to);
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

} // namespace

std::string Utf8AccentsToLatin1(std::string_view text)
{
    std::string out(text);
    for (const AccentedLetter &letter : kAccents) {
        out = ReplaceAll(std::move(out), Utf8Form(letter), std::string(1, char(letter.latin1)));
    }
    return ReplaceAll(std::move(out), kEuroUtf8, std::string(1, kEuroLatin1));
}

std::string Utf8AccentsToAscii(std::string_view text)
{
    std::string out(text);
    for (const AccentedLetter &letter : kAccents) {
        out = ReplaceAll(std::move(out), Utf8Form(letter), std::string(1, letter.plain));
    }
    return ReplaceAll(std::move(out), kEuroUtf8, "E");
}

std::string Latin1AccentsToUtf8(std::string_view text)
{
    std::string out(text);
    for (const AccentedLetter &letter : kAccents) {
        out = ReplaceAll(std::move(out), std::string(1, char(letter.latin1)), Utf8Form(letter));
    }
    return ReplaceLoneEuroBytes(out, kEuroUtf8);
}

std::string Latin1AccentsToAscii(std::string_view text)
{
    std::string out(text);
    for (const AccentedLetter &letter : kAccents) {
        out = ReplaceAll(std::move(out), std::string(1, char(letter.latin1)), std::string(1, letter.plain));
    }
    return ReplaceLoneEuroBytes(out, "E");
}

bool IsPlainAscii(std::string_view text)
{
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 32 || byte > 127) {
            return false;
        }
    }
    return true;
}

} // namespace talvo
