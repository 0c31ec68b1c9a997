/*
 * Parses block-mode task folders out of remote paths, and derives what rebuilding a delta needs:
 * the output's name, the referent's local path and the base file in a listing.
 */
#include "restore/block_mode.h"

#include "restore/safe_join.h"
#include "session/backup_names.h"

#include "catalogue/fixed_texts.h"

namespace talvo {
namespace {

const QString kDeltaExtension = QStringLiteral(".delta");
// The remote names of the task's paths are read up to this length.
constexpr qsizetype kPathStep = 500;

} // namespace

QString BlockModeTaskName(const QString &RemotePath)
{
    // Example: "/acct/docs[b]/sub/x" becomes "acct/docs[b]/sub/x", then "docs[b]/sub/x", then the
    // task "docs[b]".
    QString rest = RemotePath.mid(1, kPathStep);
    const qsizetype first = rest.indexOf(u'/');
    rest = first < 0 ? QString() : rest.mid(first + 1, kPathStep);
    const qsizetype second = rest.indexOf(u'/');
    const QString task = second < 0 ? QString() : rest.left(second);
    const QString marker = QString::fromLatin1(BlockModeMarker).toLower();
    // The name must be longer than the marker, so a folder named only "[b]" is not a task.
    return task.size() > marker.size() && task.endsWith(marker) ? task : QString();
}

bool IsDeltaName(const QString &clean)
{
    return clean.endsWith(kDeltaExtension, Qt::CaseInsensitive);
}

QString DeltaOutputName(const QString &deltaClean)
{
    // The caller must have checked IsDeltaName first, because the last six characters are cut off
    // regardless.
    return deltaClean.left(deltaClean.size() - kDeltaExtension.size());
}

std::optional<QString> ReferentPath(const QString &referentsFolder, const QString &remoteFolder,
                                    const QString &deltaClean)
{
    // Example: "/acct/docs[b]/sub/" gives acct, docs[b] and sub. Dropping acct and adding "x"
    // gives docs[b], sub, x under referentsFolder.
    QStringList components = remoteFolder.split(u'/', Qt::SkipEmptyParts);
    if (!components.isEmpty())
        components.removeFirst(); // the account root
    components.append(DeltaOutputName(deltaClean));
    return JoinBelow(referentsFolder, components);
}

const TElSftpFileInfo *FindBaseFile(const std::vector<TElSftpFileInfo> &listing, const QString &deltaClean)
{
    const QString base = DeltaOutputName(deltaClean);
    for (const TElSftpFileInfo &entry : listing) {
        // Directories are skipped, and names are compared after cleaning, with exact case. The
        // first match wins.
        if (!entry.Attributes.Directory && CleanBackupName(QString::fromStdString(entry.Name)) == base)
            return &entry;
    }
    return nullptr;
}

} // namespace talvo
