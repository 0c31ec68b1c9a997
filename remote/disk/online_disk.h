#pragma once
// Where the delete and upload jobs may work: the account's online disk
// "/votrecompte/_share" and what lies below it. The rest of the account holds
// the backups, which these jobs must never touch.

#include <QString>

namespace talvo {

inline constexpr char kOnlineDiskRoot[] = "/votrecompte/_share";

// The online disk itself or anything below it. A path with an empty, "." or
// ".." component never counts, whatever it would name.
bool LiesInOnlineDisk(const QString &path);
// Strictly below the online disk: a name that may be deleted.
bool LiesBelowOnlineDisk(const QString &path);

} // namespace talvo
