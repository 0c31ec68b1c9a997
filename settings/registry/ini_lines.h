#pragma once
// The lines of registry.ini as the file holds them. A line ends at "\r\n",
// "\n" or a lone "\r", as the settings class that wrote the file before read
// it. Its text is read as UTF-8, bytes that are not UTF-8 as U+FFFD, as that
// class read them too (except at a value's very end, where it dropped them).
// Every line keeps its own bytes and line end, so that writing the file back
// changes only the lines replaced or inserted, whatever their encoding.

#include <QByteArray>
#include <QList>
#include <QString>

namespace talvo {

class IniLines {
public:
    static IniLines Parse(const QByteArray &bytes);

    qsizetype Count() const { return lines_.size(); }
    // Without its line end (and, for the first line, without a byte order mark).
    const QString &Text(qsizetype index) const { return lines_[index].text; }

    // The new text in UTF-8; the line keeps its line end.
    void Replace(qsizetype index, const QString &text);
    // A new line before the one at the index (at the end when it is Count()),
    // ended as the file's first line is, or with "\n".
    void Insert(qsizetype index, const QString &text);
    void Append(const QString &text);

    QByteArray Bytes() const;

private:
    struct Line {
        QByteArray bytes;
        QByteArray end;
        QString text;
    };

    QByteArray byteOrderMark_;
    QByteArray newLineEnd_ = "\n";
    QList<Line> lines_;
};

} // namespace talvo
