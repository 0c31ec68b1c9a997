/*
 * Connects an SFTP session, lists the folder it starts in, picks the named regular file, downloads
 * it into an exclusively created temporary file and reads it back. Each step that fails gives no
 * bytes. Sizes above kAccountFileCap are refused twice: from the listing before the download, and
 * from the bytes actually read.
 */
#include "account_state/account_file_fetch.h"

#include "session/sftp_result.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace talvo {
namespace {

// Compares the name after FromServerPath converts it, exactly; a directory with that name is
// skipped. The pointer returned points into tool.Listing.
const TElSftpFileInfo *FindEntry(const TSFTPTool &tool, const QString &name)
{
    for (const TElSftpFileInfo &entry : tool.Listing)
        if (tool.FromServerPath(entry.Name) == name && !entry.Attributes.Directory)
            return &entry;
    return nullptr;
}

} // namespace

std::optional<QByteArray> FetchAccountFile(TSFTPTool &tool, const TAccountLogin &account, const QString &name,
                                           const QString &scratchFolder)
{
    if (tool.Connect(account.server, account.login, account.password, 0) != srOk)
        return std::nullopt;
    QString folder;
    if (tool.GetCurrentDir(folder) != srOk || tool.ListFiles(folder, true) != srOk)
        return std::nullopt;
    const TElSftpFileInfo *entry = FindEntry(tool, name);
    if (!entry || entry->Attributes.Size > std::uint64_t(kAccountFileCap))
        return std::nullopt;
    // Created exclusively, so nothing else can stand at the scratch name.
    QTemporaryFile scratch(QDir(scratchFolder).filePath(QStringLiteral("account-XXXXXX")));
    if (!scratch.open())
        return std::nullopt;
    // Closed so the download can write the file by its name; the QTemporaryFile object still
    // removes the file when it goes out of scope.
    scratch.close();
    if (tool.DownloadFile(scratch.fileName().toStdString(), *entry) != srOk)
        return std::nullopt;
    QFile local(scratch.fileName());
    if (!local.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reads one byte past the cap, so a file larger than its listed size is still refused.
    QByteArray bytes = local.read(kAccountFileCap + 1);
    if (bytes.size() > kAccountFileCap)
        return std::nullopt;
    return bytes;
}

} // namespace talvo
