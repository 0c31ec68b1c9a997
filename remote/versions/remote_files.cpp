/*
 * Turns a folder listing into files with dated copies. Group skips folders, "upload.tmp" and
 * "dir.case" in any case, keys each entry by its cleaned backup name lowered letter by letter, and
 * appends the entry as a copy with its size and version date. It then sorts each file's copies
 * oldest first. FileNamed maps a key to its index in Files, so files keep the order in which the
 * listing first names them.
 */
#include "versions/remote_files.h"

#include "session/backup_names.h"
#include "versions/version_date.h"

#include <algorithm>
#include <string>

namespace talvo {

namespace {

// One millisecond as a fraction of a day: a day holds 86,400,000 ms.
constexpr double kOneMillisecond = 1.0 / 86'400'000.0;

bool IsSkipped(const TElSftpFileInfo &entry, const QString &name)
{
    if (entry.Attributes.Directory)
        return true;
    const QString lower = name.toLower();
    return lower == QLatin1String("upload.tmp") || lower == QLatin1String("dir.case");
}

// Each letter on its own, so that no letter grows into two.
QString LowerLetterByLetter(const QString &text)
{
    // Working on whole code points keeps letters beyond 16 bits from being split into surrogate
    // halves.
    std::u32string letters = text.toStdU32String();
    for (char32_t &letter : letters)
        letter = QChar::toLower(letter);
    return QString::fromStdU32String(letters);
}

} // namespace

int CompareCopyDates(const TFichierDistantCopie &A, const TFichierDistantCopie &B)
{
    // With A 0.5 ms before B, neither test holds and the result is 0; with A 2 ms before B, the
    // result is -1.
    if (A.Date + kOneMillisecond < B.Date)
        return -1;
    if (A.Date - kOneMillisecond > B.Date)
        return 1;
    return 0;
}

void TFichierDistant::SetName(const QString &Name)
{
    this->Name = Name;
}

void TFichierDistant::AddCopy(const QString &RemoteName, const TElSftpFileInfo *Entry, std::int64_t Size,
                              TDateTime Date)
{
    // Copies are appended unsorted; SortCopies must run before their order means anything.
    Copies.push_back({Entry, RemoteName, Date, Size});
}

void TFichierDistant::SortCopies()
{
    // The tolerant comparison is no strict ordering (it is not transitive), so
    // the sort orders by the exact dates: that order agrees with
    // CompareCopyDates wherever it tells two copies apart.
    std::stable_sort(Copies.begin(), Copies.end(),
                     [](const TFichierDistantCopie &a, const TFichierDistantCopie &b) { return a.Date < b.Date; });
}

void TFichiersDistants::SetList(const TRemoteListing *Listing)
{
    this->Listing = Listing;
}

void TFichiersDistants::Group()
{
    Files.clear();
    // positions_ is cleared with Files so that no stale index survives.
    positions_.clear();
    if (!Listing)
        return;
    for (const TElSftpFileInfo &entry : *Listing) {
        const QString name = QString::fromStdString(entry.Name);
        if (IsSkipped(entry, name))
            continue;
        // Names whose cleaned forms differ only in case fall into one file. Entry points into
        // *Listing.
        FileNamed(LowerLetterByLetter(CleanBackupName(name)))
            .AddCopy(name, &entry, std::int64_t(entry.Attributes.Size),
                     VersionDate(name, entry.Attributes.ModificationTime));
    }
    for (TFichierDistant &file : Files)
        file.SortCopies();
}

TFichierDistant &TFichiersDistants::FileNamed(const QString &key)
{
    // A new key is inserted with Files.size(), which is exactly the index the emplace_back below
    // gives the new file. The returned reference lasts only until the next file is added.
    const auto [position, added] = positions_.try_emplace(key, Files.size());
    if (added) {
        Files.emplace_back();
        Files.back().SetName(key);
    }
    return Files[position->second];
}

} // namespace talvo
