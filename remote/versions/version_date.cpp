/*
 * Dates one listed remote version, either from the hexadecimal digits in its name or, without the
 * upper-case prefix, from its modification time.
 */
#include "versions/version_date.h"

namespace talvo {

namespace {

const QString kDatedPrefix = QStringLiteral("DATET");

} // namespace

TDateTime VersionDate(const QString &remoteName, std::int64_t modificationTime)
{
    if (!remoteName.startsWith(kDatedPrefix, Qt::CaseSensitive))
        return UnixTimeToDateTime(modificationTime);
    const qsizetype start = kDatedPrefix.size();
    // Only the first hyphen after the prefix ends the digits. Later hyphens, as in
    // "rapport-2026.doc.zip", stay in the name part.
    const qsizetype hyphen = remoteName.indexOf(u'-', start);
    return HexToDate(hyphen < 0 ? QString() : remoteName.mid(start, hyphen - start));
}

TDateTime VersionDate(const TElSftpFileInfo &entry)
{
    return VersionDate(QString::fromStdString(entry.Name), entry.Attributes.ModificationTime);
}

} // namespace talvo
