#pragma once
// Plain helpers on remote names, shared by the whole remote layer.

#include <QString>

namespace talvo {

// 1-based position of the last `c` in `s`; 0 when there is none.
int LastCharPos(const QString &s, QChar c);

// The plain file name inside a remote backup name: "DATET<16 hex>-rapport.doc.bkp"
// gives "rapport.doc". A name of 4 characters or fewer is returned as it is.
QString CleanBackupName(const QString &name);

// The folder with one "/" at its end; "/" for an empty folder.
QString WithTrailingSlash(const QString &folder);

} // namespace talvo
