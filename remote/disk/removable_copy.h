#pragma once
// The copy of the program and its accounts document to a removable drive:
// both go into a folder named after the program inside the chosen folder, so
// that the program runs from the drive with the same accounts. A copy already
// there is replaced only when the user says so, and only by a whole new copy.

#include <QString>

#include <functional>

namespace talvo {

struct TRemovableCopySources {
    QString accountsFile; // the accounts document, copied as "explorer.cfg"
    QString programFile;  // the program's own file, copied under its own name
};

// Asked with the path of a copy already there (in the system's separators):
// true replaces it, false keeps it.
using TMayReplace = std::function<bool(const QString &existing)>;

// The folder that receives the copies: `chosen` + "/" + the program's name.
QString RemovableCopyFolder(const QString &chosen);

// Copies both sources into RemovableCopyFolder(chosen), made when missing.
// A failed copy leaves nothing behind and is not reported.
void CopyToRemovableDrive(const TRemovableCopySources &sources, const QString &chosen,
                          const TMayReplace &mayReplace);

// Copies `source` over `target` with the source's permissions, through a
// temporary file renamed over the target once complete: a failure leaves the
// target as it was. A file copied onto itself stays whole.
bool CopyFileReplacing(const QString &source, const QString &target);

} // namespace talvo
