#pragma once
// One folder's listing seen as files, each with its backed-up versions
// ("copies"). Every remote file is one version: a dated name carries its date,
// any other name is dated by its modification time (version_date.h). Versions
// fall into one file by their plain name, in lower case; "upload.tmp",
// "dir.case" and folders are no files.
//
// Copies point into the listing they were grouped from: it must outlive the
// grouping's use of them.

#include "dates/date_time.h"
#include "sftp/sftp_types.h"

#include <QHashFunctions>
#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace talvo {

using TRemoteListing = std::vector<TElSftpFileInfo>;

struct TFichierDistantCopie {
    const TElSftpFileInfo *Entry = nullptr; // the listing's entry
    QString RemoteName;                     // the name as listed
    TDateTime Date = 0;                     // UTC
    std::int64_t Size = 0;                  // as the listing gives it
};

// -1 when A is more than 1 ms before B, 1 when it is more than 1 ms after,
// otherwise 0.
int CompareCopyDates(const TFichierDistantCopie &A, const TFichierDistantCopie &B);

class TFichierDistant {
public:
    QString Name;                             // the plain name, lower case
    std::vector<TFichierDistantCopie> Copies; // oldest first once sorted

    void SetName(const QString &Name);
    void AddCopy(const QString &RemoteName, const TElSftpFileInfo *Entry, std::int64_t Size, TDateTime Date);
    // Oldest first. Copies within 1 ms of each other keep no defined order.
    void SortCopies();
};

class TFichiersDistants {
public:
    std::vector<TFichierDistant> Files; // in order of first appearance in the listing
    const TRemoteListing *Listing = nullptr;

    void SetList(const TRemoteListing *Listing);
    // Replaces Files by the grouping of Listing.
    void Group();

private:
    TFichierDistant &FileNamed(const QString &key);

    std::unordered_map<QString, std::size_t> positions_; // Name -> its place in Files
};

} // namespace talvo
