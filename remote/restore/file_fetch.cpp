/*
 * Fetches a planned version: one to decode goes to the given download file in the caller's
 * transfer mode, and a plain copy goes into a new temporary file beside its target, always
 * overwritten, which CommitPlainCopy later renames over the target. Around each transfer the
 * context's size is set first to the listed size, then to what landed locally.
 */
#include "restore/file_fetch.h"

#include "session/sftp_result.h"

#include "datamodule/native_path.h"
#include "files/file_layer.h"

#include <QFile>
#include <QFileInfo>

#include <system_error>

namespace talvo {
namespace {

std::int64_t LocalSize(const QString &path)
{
    return GetFileSize64(QFile::encodeName(path).toStdString());
}

int Download(TJobContext &context, const TFilePlan &plan, const QString &path, TTransferMode mode)
{
    context.TransferSize = std::int64_t(plan.Item->Attributes.Size);
    context.MarkTick();
    const int result = context.Tool.DownloadFile(NativePath(path), *plan.Item, mode);
    // Measured after the transfer, so a partial download reports the bytes actually on disk.
    context.TransferSize = LocalSize(path);
    context.MarkTick();
    return result;
}

} // namespace

TFetched FetchFile(TJobContext &context, const TFilePlan &plan, const QString &download, TTransferMode mode)
{
    TFetched fetched;
    if (plan.Kind != TDecodeKind::Raw) {
        fetched.Download = download;
        fetched.Result = Download(context, plan, download, mode);
        return fetched;
    }
    try {
        fetched.Replacement = MakeReplacement(*plan.Target);
    } catch (const std::system_error &) {
        const bool folder = LongDirectoryExists(QFile::encodeName(plan.LocalDir).toStdString());
        // A temporary that cannot be made means either the folder is gone or something else
        // failed; the folder check tells the caller which.
        fetched.Result = folder ? srError : srLocalFolderMissing;
        return fetched;
    }
    fetched.Download = QFile::decodeName(QByteArray::fromStdString(fetched.Replacement->Path().string()));
    fetched.Result = Download(context, plan, fetched.Download, TTransferMode::Overwrite);
    return fetched;
}

int CommitPlainCopy(TFetched &fetched)
{
    try {
        fetched.Replacement->Commit();
    } catch (const std::system_error &) {
        return srError;
    }
    return srOk;
}

} // namespace talvo
