#pragma once
// "dir.case": a text file in each backed-up folder whose first line is the
// folder's remote path, ";", and its path on the backed-up computer (a full
// path, a drive letter with its colon, or a network path). The restore names
// the local folder with the letter case it had there.

#include <QByteArray>
#include <QString>

#include <optional>

namespace talvo {

// True for "dir.case" in any letter case.
bool IsDirCaseName(const QString &name);

// The first line of the file's bytes (ending at CR, LF or the end), each
// "\"-separated piece decoded as the backup program wrote it. Nothing for an
// empty file.
std::optional<QString> DirCaseFirstLine(const QByteArray &contents);

// The local name of the remote folder `Name` of the remote folder `Parent`
// (which ends with "/"), from the first line of its "dir.case" when there is
// one. The line's local name, the last component after "\" or ":" (one
// trailing ":" removed first), is used only when the line names this very
// folder and that name lower-cased is the remote name; otherwise the remote
// name is kept.
QString LocalFolderName(const QString &Parent, const QString &Name, const std::optional<QString> &firstLine);

} // namespace talvo
