/*
 * Converts one string value to and from its text in registry.ini. Writing puts strings holding a
 * NUL in "@String(...)", doubles a leading "@", escapes with EscapedText and adds quotes when
 * needed. Reading trims blanks, removes the quotes, undoes escapes with Unescaped, then undoes the
 * "@" forms, and gives nothing for the typed forms of other values.
 */
#include "registry/ini_value_text.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace talvo {
namespace {

// Escape letters of control characters.
constexpr std::array<std::pair<char16_t, char16_t>, 7> kControlEscapes = {
    {{u'a', u'\a'}, {u'b', u'\b'}, {u'f', u'\f'}, {u'n', u'\n'}, {u'r', u'\r'}, {u't', u'\t'}, {u'v', u'\v'}}};
// Characters escaped as themselves.
constexpr std::u16string_view kSelfEscapes = u"\"?'\\";

// The forms in which Qt's settings class writes values that are not strings.
const QStringList kTypedForms = {QStringLiteral("@ByteArray("), QStringLiteral("@Variant("),
                                 QStringLiteral("@DateTime("),  QStringLiteral("@Rect("),
                                 QStringLiteral("@Size("),      QStringLiteral("@Point("),
                                 QStringLiteral("@Invalid(")};

bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool IsOctalDigit(char16_t c)
{
    return c >= u'0' && c <= u'7';
}

int DigitValue(char16_t c)
{
    // Works only on a digit already checked: "| 0x20" lowers a letter, so "F" and "f" both give
    // 15.
    return c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10;
}

QString EscapedText(const QString &value)
{
    QString escaped;
    bool escapeNextDigit = false; // a digit after "\x1f" or "\0" would extend that escape
    for (const QChar qc : value) {
        const char16_t c = qc.unicode();
        // A digit after such an escape is itself written in hex, so "a" becomes "\x61"; the flag
        // stays set, so each digit of a run is escaped in turn.
        if (escapeNextDigit && IsHexDigit(c)) {
            escaped += QStringLiteral("\\x") + QString::number(c, 16);
            continue;
        }
        escapeNextDigit = false;
        if (c == u'"' || c == u'\\') {
            escaped += u'\\';
            escaped += qc;
            continue;
        }
        // NUL is written as "\0", which Unescaped reads back through its octal branch.
        if (c == 0) {
            escaped += QStringLiteral("\\0");
            escapeNextDigit = true;
            continue;
        }
        const auto named = std::find_if(kControlEscapes.begin(), kControlEscapes.end(),
                                        [c](const auto &escape) { return escape.second == c; });
        if (named != kControlEscapes.end()) {
            escaped += u'\\';
            escaped += QChar(named->first);
        } else if (c <= 0x1F) {
            escaped += QStringLiteral("\\x") + QString::number(c, 16);
            escapeNextDigit = true;
        } else {
            escaped += qc;
        }
    }
    return escaped;
}

// Appends the number of the digits that follow, in the base, as one character.
qsizetype ReadNumberEscape(QStringView text, qsizetype at, int base, QString &into)
{
    // Reads digits up to the first non-digit: "\x41z" appends "A" and returns the index of "z".
    char16_t code = 0;
    const auto isDigit = base == 16 ? IsHexDigit : IsOctalDigit;
    while (at < text.size() && isDigit(text[at].unicode())) {
        code = char16_t(code * base + DigitValue(text[at].unicode()));
        ++at;
    }
    into += QChar(code);
    return at;
}

// Backslash escapes; one the writer never makes stays as written.
QString Unescaped(QStringView text)
{
    QString result;
    qsizetype at = 0;
    while (at < text.size()) {
        const QChar c = text[at];
        if (c != u'\\' || at + 1 == text.size()) {
            result += c;
            ++at;
            continue;
        }
        const char16_t next = text[at + 1].unicode();
        const auto named = std::find_if(kControlEscapes.begin(), kControlEscapes.end(),
                                        [next](const auto &escape) { return escape.first == next; });
        if (named != kControlEscapes.end()) {
            result += QChar(named->second);
            at += 2;
        } else if (kSelfEscapes.find(next) != std::u16string_view::npos) {
            result += QChar(next);
            at += 2;
        } else if (next == u'x' && at + 2 < text.size() && IsHexDigit(text[at + 2].unicode())) {
            at = ReadNumberEscape(text, at + 2, 16, result);
        } else if (IsOctalDigit(next)) {
            // An octal escape starts at its first digit itself, so "\012" gives a newline (10).
            at = ReadNumberEscape(text, at + 1, 8, result);
        } else {
            result += c;
            ++at;
        }
    }
    return result;
}

// A value in quotes when its first quote closes at its last character.
bool IsQuoted(QStringView text)
{
    if (text.size() < 2 || !text.startsWith(u'"')) {
        return false;
    }
    for (qsizetype at = 1; at < text.size(); ++at) {
        if (text[at] == u'\\') {
            // Skips the escaped character, so "\"" inside does not close the quote.
            ++at;
        } else if (text[at] == u'"') {
            // A quote that closes before the end, as in "a" "b", makes the text unquoted as a
            // whole.
            return at == text.size() - 1;
        }
    }
    return false;
}

QStringView WithoutOuterBlanks(QStringView text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (!text.isEmpty() && blank(text.front())) {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && blank(text.back())) {
        text.chop(1);
    }
    return text;
}

} // namespace

QByteArray IniValueText(const QString &value)
{
    QString text = value;
    // A NUL is wrapped in "@String(...)", a form that reading strips off again.
    if (value.contains(QChar(0))) {
        text = QStringLiteral("@String(") + value + u')';
    } else if (value.startsWith(u'@')) {
        // Doubled so that a string starting with "@" is not read as a typed form: "@x" is written
        // "@@x".
        text = u'@' + value;
    }
    // The test runs on the text before escaping: "a,b" is written "\"a,b\"" with its quotes.
    const bool quoted = text.contains(u',') || text.contains(u';') || text.contains(u'=') ||
                        text.startsWith(u' ') || text.endsWith(u' ');
    const QString escaped = EscapedText(text);
    return (quoted ? u'"' + escaped + u'"' : escaped).toUtf8();
}

std::optional<QString> IniValueString(QStringView text)
{
    text = WithoutOuterBlanks(text);
    const QString value = IsQuoted(text) ? Unescaped(text.sliced(1, text.size() - 2)) : Unescaped(text);
    if (!value.startsWith(u'@')) {
        return value;
    }
    if (value.startsWith(QStringLiteral("@@"))) {
        return value.sliced(1);
    }
    if (value.startsWith(QStringLiteral("@String(")) && value.endsWith(u')')) {
        // 8 is the length of "@String(", and 9 adds the closing ")".
        return value.sliced(8, value.size() - 9);
    }
    for (const QString &form : kTypedForms) {
        if (value.startsWith(form) && value.endsWith(u')')) {
            return std::nullopt;
        }
    }
    // An "@" value of no known form, such as "@abc", is kept as it stands.
    return value;
}

} // namespace talvo
