#include "restore/restore_stages.h"

#include "restore/file_date.h"
#include "restore/replacement.h"
#include "restore/restore_report.h"
#include "restore/restore_texts.h"
#include "session/sftp_result.h"

#include "dates/time_zone.h"
#include "datamodule/native_path.h"
#include "files/file_layer.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <memory>
#include <system_error>

namespace talvo {
namespace {

std::string Native(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

constexpr int kTempFileNumbers = 5000;

} // namespace

void RemoveQuietly(const QString &path)
{
    LongDeleteFile(Native(path));
}

bool MayWrite(TJobContext &context, const QString &target)
{
    if (!PathExists(Native(target)))
        return true;
    TOverwriteFlags &answers = context.Answers;
    if (!answers.YesToAll && !answers.NoToAll)
        context.ConfirmOverwrite(target);
    if (!answers.YesToAll && !answers.Yes)
        return false;
    answers.Yes = false;
    return true;
}

void PrepareTempFile(TJobContext &context)
{
    const std::string current = Native(context.TempFile);
    if (!LongFileExists(current) || LongDeleteFile(current) || !LongFileExists(current))
        return;
    context.TempFile = context.Places.TempDir + QStringLiteral("_retaurtempfile_") +
                       QString::number(QRandomGenerator::global()->bounded(kTempFileNumbers)) +
                       QStringLiteral(".tmp");
}

int Fetch(TJobContext &context, const TElSftpFileInfo &Item, TDecodeKind kind, const QString &target)
{
    if (kind != TDecodeKind::Raw)
        return context.Tool.DownloadFile(NativePath(context.TempFile), Item);
    std::unique_ptr<TRestoreReplacement> replacement;
    try {
        replacement = std::make_unique<TRestoreReplacement>(NativePath(target));
    } catch (const std::system_error &) {
        return LongDirectoryExists(Native(QFileInfo(target).path())) ? srError : srLocalFolderMissing;
    }
    const int result = context.Tool.DownloadFile(replacement->Path(), Item);
    if (result != srOk)
        return result;
    try {
        replacement->Commit();
    } catch (const std::system_error &) {
        return srError;
    }
    return srOk;
}

void GiveRestoredDate(TJobContext &context, const QString &target, TDateTime versionUtc, QStringList &Log)
{
    if (!FileTimeOf(target))
        return;
    if (!SetFileTime(target, RestoredFileTime(versionUtc, TimeZoneBias())))
        context.AddLog(FormatLine(kTextCannotSetDate, {target}), Log);
}

} // namespace talvo
