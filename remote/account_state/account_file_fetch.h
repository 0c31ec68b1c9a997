#pragma once
// Fetches one of the account's state files ("date.txt", "quota.xml") from
// the folder an SFTP session starts in, through a scratch file of its own.
// The files are small: a larger one is refused before its download.

#include "session/sftp_tool.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace talvo {

inline constexpr qint64 kAccountFileCap = 16 * 1024;

// Whom a reading connects as: the working settings' values when the reading starts.
struct TAccountLogin {
    QString server;
    QString login;
    QString password;
};

// The file's bytes; none when the session cannot connect or list its start
// folder, the name is missing (compared exactly), is larger than the cap, or
// its download fails. The scratch file is created inside `scratchFolder`
// and removed before the call returns.
std::optional<QByteArray> FetchAccountFile(TSFTPTool &tool, const TAccountLogin &account, const QString &name,
                                           const QString &scratchFolder);

} // namespace talvo
