#pragma once
// "LastRestore.log": the lines of the last restore job, beside the program,
// replaced whole at every restore.

#include <QString>
#include <QStringList>

namespace talvo {

inline constexpr char kRestoreLogName[] = "LastRestore.log";

// UTF-8, one line each; written to a temporary file and renamed over the old
// log. False when it could not be written (the old log then stays).
bool SaveRestoreLog(const QString &folder, const QStringList &lines);

} // namespace talvo
