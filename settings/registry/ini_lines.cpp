/*
 * Splits the file's bytes into lines after setting aside a leading byte order mark. Each line
 * keeps its raw bytes, its own line end and its UTF-8 text. Edits touch only the lines they name,
 * and Bytes joins the mark, bytes and ends again, so other lines come back as they were.
 */
#include "registry/ini_lines.h"

#include <QByteArrayView>

namespace talvo {
namespace {

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

// The length of the line end at the start of the text: 2 for "\r\n", 1 for
// "\n" or a lone "\r".
qsizetype LineEndLength(QByteArrayView text)
{
    if (text.startsWith("\r\n")) {
        return 2;
    }
    // Zero only at the text's end, since the caller stops at a line break: that is a last line
    // with no end.
    return text.startsWith('\n') || text.startsWith('\r') ? 1 : 0;
}

} // namespace

IniLines IniLines::Parse(const QByteArray &bytes)
{
    IniLines file;
    QByteArrayView rest(bytes);
    if (rest.startsWith(kByteOrderMark)) {
        file.byteOrderMark_ = kByteOrderMark.toByteArray();
        rest = rest.sliced(kByteOrderMark.size());
    }
    while (!rest.isEmpty()) {
        qsizetype length = 0;
        while (length < rest.size() && rest[length] != '\n' && rest[length] != '\r') {
            ++length;
        }
        const QByteArrayView line = rest.first(length);
        const QByteArrayView end = rest.sliced(length, LineEndLength(rest.sliced(length)));
        file.lines_.append({line.toByteArray(), end.toByteArray(), QString::fromUtf8(line)});
        rest = rest.sliced(length + end.size());
    }
    // Inserted lines end as the first line does; a lone line without an end leaves "\n".
    if (!file.lines_.isEmpty() && !file.lines_.first().end.isEmpty()) {
        file.newLineEnd_ = file.lines_.first().end;
    }
    return file;
}

void IniLines::Replace(qsizetype index, const QString &text)
{
    lines_[index].bytes = text.toUtf8();
    lines_[index].text = text;
}

void IniLines::Insert(qsizetype index, const QString &text)
{
    // A last line with no end gets one first, or the new line would run onto it.
    if (index > 0 && lines_[index - 1].end.isEmpty()) {
        lines_[index - 1].end = newLineEnd_;
    }
    lines_.insert(index, {text.toUtf8(), newLineEnd_, text});
}

void IniLines::Append(const QString &text)
{
    Insert(Count(), text);
}

QByteArray IniLines::Bytes() const
{
    QByteArray bytes = byteOrderMark_;
    for (const Line &line : lines_) {
        bytes += line.bytes + line.end;
    }
    return bytes;
}

} // namespace talvo
