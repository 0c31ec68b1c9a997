#pragma once
// How a downloaded version becomes the user's file, decided by its name: the
// online disk, plain copies (".fic") and "dir.case" are saved as they are,
// ZIP archives (".zip" in any letter case) are extracted with the PIN, and
// anything else is a sealed file opened with the PIN.

#include <QString>

namespace talvo {

enum class TDecodeKind { Raw, Zip, Sealed };

// `remoteFolder` is the version's remote folder, `name` its remote name.
TDecodeKind DecodeKindOf(const QString &remoteFolder, const QString &name);

} // namespace talvo
