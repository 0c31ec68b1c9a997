/*
 * Reads the first line of a "dir.case" file and uses it to give a restored folder the letter case
 * it had on the backed-up computer.
 */
#include "restore/dir_case.h"

#include "datamodule/text_helpers.h"
#include "text/path_conversion.h"

#include <QStringList>

namespace talvo {
namespace {

// The name after the last "\" or ":".
QString LastComponent(const QString &path)
{
    // Example: "C:\Data\Docs" gives "Docs", and "\\srv\Share" gives "Share". With neither
    // separator, cut is -1 and the whole path is kept.
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u':'));
    return path.mid(cut + 1);
}

} // namespace

bool IsDirCaseName(const QString &name)
{
    return name.compare(QLatin1String("dir.case"), Qt::CaseInsensitive) == 0;
}

std::optional<QString> DirCaseFirstLine(const QByteArray &contents)
{
    if (contents.isEmpty())
        return std::nullopt;
    qsizetype end = 0;
    // The line ends at the first CR or LF, or at the end of the contents.
    while (end < contents.size() && contents[end] != '\r' && contents[end] != '\n')
        ++end;
    return AnsiPathToWide(std::string_view(contents.constData(), std::size_t(end)));
}

QString LocalFolderName(const QString &Parent, const QString &Name, const std::optional<QString> &firstLine)
{
    QStringList parts;
    // With no first line, the default splits into Parent+Name and Name, so the result is Name.
    SplitString(firstLine.value_or(Parent + Name + u';' + Name), u';', parts);
    if (parts.size() != 2 || parts[0] != Parent + Name)
        return Name;
    QString sourcePath = parts[1];
    if (sourcePath.endsWith(u':'))
        sourcePath.chop(1);
    const QString local = LastComponent(sourcePath);
    // Example: for Name "docs", a local "Docs" is used, but a local "Papers" falls back to "docs".
    return local.toLower() == Name ? local : Name;
}

} // namespace talvo
