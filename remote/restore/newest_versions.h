#pragma once
// The newest-version choice of a folder walk, in one pass over the listing:
// files are one file when their clean names are equal ignoring letter case; a
// later version replaces the one kept only when strictly later, and keeps its
// place (the order of first appearance).

#include "dates/date_time.h"
#include "sftp/sftp_types.h"

#include <QHash>
#include <QString>

#include <vector>

namespace talvo {

class TNewestVersions {
public:
    struct TChoice {
        const TElSftpFileInfo *entry;
        TDateTime date;
    };

    // The entry must outlive this object.
    void Offer(const TElSftpFileInfo &entry, TDateTime date);
    const std::vector<TChoice> &Chosen() const { return chosen_; }
    // True when a delta version of the file of this clean name was chosen, so
    // the walk rebuilds that file from its delta and not from the base file.
    bool HasDeltaTwin(const QString &clean) const;

private:
    std::vector<TChoice> chosen_;
    QHash<QString, std::size_t> byKey_;
};

} // namespace talvo
