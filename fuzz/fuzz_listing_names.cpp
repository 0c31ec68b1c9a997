// A remote folder's listing as the server hands it over, one entry a line:
// "d" for a folder or any other letter for a file, the name, and optionally a
// tab and the modification time in seconds. The grouping places every file
// once, in date order, and every name the restore turns into a local path
// (files, folders, referents of deltas) stays below the destination.

#include "below_root.h"

#include "catalogue/global_messages.h"
#include "restore/block_mode.h"
#include "restore/local_folder.h"
#include "restore/safe_join.h"
#include "session/backup_names.h"
#include "versions/versionning.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>

namespace {

using namespace talvo;

// Never created: no link can lie on the way.
const QString kDestination = QStringLiteral("/nonexistent/restore destination");

TElSftpFileInfo Entry(const QByteArray &line)
{
    TElSftpFileInfo entry;
    entry.Attributes.Directory = line.startsWith('d');
    QByteArray name = line.mid(1);
    const qsizetype tab = name.lastIndexOf('\t');
    std::int64_t seconds = 0;
    if (tab >= 0) {
        const QByteArray digits = name.mid(tab + 1);
        const char *end = digits.constData() + digits.size();
        if (std::from_chars(digits.constData(), end, seconds).ptr == end && !digits.isEmpty())
            name.truncate(tab);
        else
            seconds = 0;
    }
    entry.Name = name.toStdString();
    entry.Attributes.ModificationTime = seconds;
    entry.Attributes.Size = std::uint64_t(line.size());
    return entry;
}

bool IsGroupedFile(const TElSftpFileInfo &entry)
{
    const QString name = QString::fromStdString(entry.Name).toLower();
    return !entry.Attributes.Directory && name != u"upload.tmp" && name != u"dir.case";
}

// Every file once, under names that differ, its versions oldest first.
bool GroupedOnceInDateOrder(const TRemoteListing &listing, const std::vector<TFichierDistant> &files)
{
    std::map<const TElSftpFileInfo *, int> placed;
    QSet<QString> names;
    for (const TFichierDistant &file : files) {
        if (file.Copies.empty() || names.contains(file.Name))
            return false;
        names.insert(file.Name);
        for (std::size_t i = 0; i < file.Copies.size(); ++i) {
            const TFichierDistantCopie &copy = file.Copies[i];
            if (copy.RemoteName != QString::fromStdString(copy.Entry->Name) || ++placed[copy.Entry] != 1)
                return false;
            if (i > 0 && CompareCopyDates(file.Copies[i - 1], copy) > 0)
                return false;
        }
    }
    for (const TElSftpFileInfo &entry : listing) {
        if (placed.contains(&entry) != IsGroupedFile(entry))
            return false;
    }
    return true;
}

// One more component below the folder, when the name is taken at all.
bool OneComponentBelow(const QString &folder, const std::optional<QString> &path)
{
    return !path || (fuzz::StaysBelow(folder, *path) && !path->mid(folder.size() + 1).contains(u'/'));
}

// Each folder of the listing is taken as the next one down, as a walk would go.
bool LocalPathsStayBelow(const TRemoteListing &listing)
{
    QString remoteFolder = QStringLiteral("/votrecompte/travaux[b]/");
    TLocalFolder localFolder(kDestination);
    for (const TElSftpFileInfo &entry : listing) {
        const QString name = QString::fromStdString(entry.Name);
        if (entry.Attributes.Directory) {
            remoteFolder += name + u'/';
            localFolder = localFolder.Child(name);
            const std::optional<QString> path = localFolder.Path(*Messages());
            if (path && !fuzz::StaysBelow(kDestination, *path))
                return false;
            continue;
        }
        const QString clean = CleanBackupName(name);
        if (!OneComponentBelow(kDestination, JoinBelow(kDestination, clean)))
            return false;
        if (IsDeltaName(clean)) {
            const std::optional<QString> referent = ReferentPath(kDestination, remoteFolder, clean);
            if (referent && !fuzz::StaysBelow(kDestination, *referent))
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TRemoteListing listing;
    for (const QByteArray &line : QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\n')) {
        if (!line.isEmpty())
            listing.push_back(Entry(line));
    }
    TTalvoVersionning versionning;
    versionning.SetList(&listing);
    versionning.Build();
    if (!GroupedOnceInDateOrder(listing, versionning.Files.Files) || !LocalPathsStayBelow(listing))
        std::abort();
    return 0;
}
