/*
 * Reads whole files, raising EFileRead with the file name and Qt's error text, and cuts strings
 * into pieces or addresses down to their host.
 */
#include "datamodule/text_helpers.h"

#include <QFile>

namespace talvo {

QByteArray ReadFileToString(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EFileRead(QStringLiteral("Cannot open %1: %2").arg(fileName, file.errorString()).toStdString());
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw EFileRead(QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString()).toStdString());
    }
    return bytes;
}

// For "a,,b" followed by a character 0 and then "c", with ',' as separator, this appends "a", ""
// and "b"; an empty text appends one empty piece.
void SplitString(const QString &text, QChar separator, QStringList &list)
{
    const qsizetype end = text.indexOf(QChar(0));
    const QStringView content = QStringView(text).left(end < 0 ? text.size() : end);
    for (const QStringView piece : content.split(separator)) {
        list += piece.toString();
    }
}

QString UrlHost(const QString &address)
{
    if (address.size() <= 4) {
        return {};
    }
    const qsizetype scheme = address.indexOf(QStringLiteral("//"));
    const QString rest = scheme < 0 ? address : address.mid(scheme + 2);
    const qsizetype slash = rest.indexOf(u'/');
    return slash < 0 ? rest : rest.left(slash);
}

} // namespace talvo
