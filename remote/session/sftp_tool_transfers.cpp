// Downloads and uploads: overwrite on the first run unless told to resume,
// resume after a reconnect, and check the size that arrived.

#include "session/sftp_tool.h"

#include "session/sftp_result.h"

namespace talvo {

namespace {

// Downloads and uploads one file through Run, then compares sizes. The body that Run calls gets a
// flag, which the code treats as marking a repeat of the same transfer. A repeated download
// resumes when the local file exists, and a repeated upload resumes when the server already
// reports a nonzero size. After a body succeeds, CheckDownloadedSize compares the local file with
// the listed size and CheckUploadedSize compares the server's size with the local file; either
// logs both sizes on a mismatch.
QString LocalText(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

// A local size that could not be read shows as "?".
QString LocalSizeText(std::uintmax_t size, const std::error_code &error)
{
    // When file_size reports an error, its returned size is not meaningful, so it is not shown.
    return error ? QStringLiteral("?") : QString::number(size);
}

} // namespace

int TSFTPTool::DownloadFile(const std::filesystem::path &LocalPath, const TElSftpFileInfo &Item,
                            TTransferMode first)
{
    const QString remote = GetCurrentDirSlash() + FromServerPath(Item.Name);
    // Directories are refused before Run, with a log line and srError.
    if (Item.Attributes.Directory) {
        log_.LogKey("strsSFTP_DownloadFicRep", {remote});
        return srError;
    }
    // The second argument is the local folder and the third is the full local path, both for the
    // failure rows.
    const TFailureArgs args{remote, LocalText(LocalPath.parent_path()), LocalPath};
    const int result = Run("DownloadFile", kDownloadFileRows, args, [&](bool repeated) {
        std::error_code error;
        // exists is called with an error code, so an unreadable path gives false and an overwrite,
        // not a throw.
        const bool resume =
            (repeated || first == TTransferMode::Resume) && std::filesystem::exists(LocalPath, error);
        Client.DownloadFile(ToServerPath(remote), LocalPath,
                            resume ? TTransferMode::Resume : TTransferMode::Overwrite, Item.Attributes.Size);
    });
    // The size is checked only after a successful transfer; otherwise Run's result passes through.
    return result == srOk ? CheckDownloadedSize(remote, LocalPath, Item.Attributes.Size) : result;
}

int TSFTPTool::UploadFile(const std::filesystem::path &LocalPath, const QString &RemoteName,
                          const QString &DisplayName)
{
    const QString remote = RemoteName.startsWith(u'/') ? RemoteName : GetCurrentDirSlash() + RemoteName;
    // The display name goes only into messages; the transfer itself uses remote.
    const QString shown = DisplayName.isEmpty() ? remote : remote + QStringLiteral(" [") + DisplayName + u']';
    const int result = Run("UploadFile", kUploadFileRows, {shown, {}, LocalPath}, [&](bool repeated) {
        std::uint64_t present = 0;
        // On the first run present stays 0, so that run always overwrites.
        if (repeated) {
            try {
                present = Client.RequestAttributes(ToServerPath(remote)).Size;
            } catch (const std::exception &) {
                // A file the server cannot describe is sent again from the start.
                present = 0;
            }
        }
        Client.UploadFile(LocalPath, ToServerPath(remote),
                          present > 0 ? TTransferMode::Resume : TTransferMode::Overwrite);
    });
    return result == srOk ? CheckUploadedSize(remote, LocalPath) : result;
}

int TSFTPTool::CheckUploadedSize(const QString &remote, const std::filesystem::path &localPath)
{
    std::uint64_t remoteSize = 0;
    try {
        remoteSize = Client.RequestAttributes(ToServerPath(remote)).Size;
    } catch (const std::exception &) {
        // A remote size that cannot be read gives srVerifyFailed, which is kept separate from a
        // size mismatch.
        log_.LogKey("strsSFTP_ErreurCode", {QString::number(srVerifyFailed), remote});
        return srVerifyFailed;
    }
    std::error_code error;
    const auto localSize = std::filesystem::file_size(localPath, error);
    // A local size error counts as a mismatch and is logged as "?".
    if (!error && remoteSize == localSize)
        return srOk;
    log_.LogKey("strs_SFTP_Taille", {remote, QString::number(remoteSize), LocalSizeText(localSize, error)});
    return srSizeMismatch;
}

// A received file shorter or longer than listed is not the file that was listed.
int TSFTPTool::CheckDownloadedSize(const QString &remote, const std::filesystem::path &localPath,
                                   std::uint64_t listedSize)
{
    std::error_code error;
    const auto localSize = std::filesystem::file_size(localPath, error);
    if (!error && localSize == listedSize)
        return srOk;
    log_.LogKey("strsSFTP_TailleRecue",
                {remote, LocalSizeText(localSize, error), QString::number(listedSize)});
    return srSizeMismatch;
}

} // namespace talvo
