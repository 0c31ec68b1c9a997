/*
 * Keeps an index into the chosen list for each case-folded clean name, so each offer costs one
 * hash lookup and a replacement keeps its slot.
 */
#include "restore/newest_versions.h"

#include "session/backup_names.h"

namespace talvo {

void TNewestVersions::Offer(const TElSftpFileInfo &entry, TDateTime date)
{
    const QString key = CleanBackupName(QString::fromStdString(entry.Name)).toLower();
    const auto found = byKey_.constFind(key);
    if (found == byKey_.cend()) {
        byKey_.insert(key, chosen_.size());
        chosen_.push_back({&entry, date});
        return;
    }
    TChoice &kept = chosen_[*found];
    // A tie keeps the first entry: two offers both dated 5 keep the one listed earlier.
    if (kept.date < date)
        kept = {&entry, date};
}

bool TNewestVersions::HasDeltaTwin(const QString &clean) const
{
    return byKey_.contains((clean + QStringLiteral(".delta")).toLower());
}

} // namespace talvo
