// DownloadAndDecode: one listed remote file of the session's current folder
// becomes a local file under its clean name: name checked, overwrite asked,
// fetched, decoded by its name, dated, logged. The target is only ever
// replaced by a complete file.

#include "restore/decode_with_pin.h"
#include "restore/file_restore.h"
#include "restore/restore_job.h"
#include "restore/restore_report.h"
#include "restore/restore_stages.h"
#include "session/sftp_result.h"

namespace talvo {
namespace {

// Above this size the log says which file is being handled.
constexpr std::uint64_t kQuietSize = 256 * 1024;

// A decode that may have failed for want of room: a sealed decode tells it,
// an extraction cannot, its failures all being one code.
bool MayLackRoom(const TDecodeOutcome &outcome)
{
    return outcome.NoSpace || (outcome.Kind == TDecodeOutcome::UnzipFailed && outcome.UnzipCode == arFailed);
}

int Settle(TJobContext &context, const TFilePlan &plan, TFetched &fetched, QStringList &Log,
           const TMakeRoom &makeRoom)
{
    if (fetched.Result != rrOk)
        return fetched.Result;
    if (plan.Kind == TDecodeKind::Raw)
        return CommitPlainCopy(fetched);
    TDecodeOutcome outcome =
        DecodeFile(plan, fetched.Download, context.Places.Pin, false, JobDecodeHooks(context));
    // As long as room comes back, a file at a time at least.
    while (MayLackRoom(outcome) && makeRoom && makeRoom(*plan.Target))
        outcome = DecodeFile(plan, fetched.Download, context.Places.Pin, false, JobDecodeHooks(context));
    return SettleDecode(context, plan, fetched.Download, outcome, Log);
}

} // namespace

int Announce(TJobContext &context, const TFilePlan &plan, QStringList &Log)
{
    if (plan.UploadInProgress) {
        context.AddLog(context.Text("strsIgnoreTmp") + QStringLiteral(" [") + plan.LocalDir + u'/' +
                           plan.Clean + u']',
                       Log);
        context.RestoreHadErrors = true;
        return rrTmpSkipped;
    }
    if (!plan.Target) {
        LogFileError(context, plan.RemoteFolder + plan.Clean, Log);
        return rrDecodeFailed;
    }
    if (plan.Item->Attributes.Size > kQuietSize)
        context.AddLog(CatalogueLine(context, "strsTraitementDe", {plan.RemoteFolder + plan.Clean}), Log);
    if (!plan.DirCase && !MayWrite(context, *plan.Target))
        return rrOverwriteRefused;
    return rrOk;
}

int Conclude(TJobContext &context, const TFilePlan &plan, TFetched &fetched, QStringList &Log,
             const TMakeRoom &makeRoom)
{
    const int result = Settle(context, plan, fetched, Log, makeRoom);
    Discard(fetched);
    // A stopped download is no failure of the file: the log says why it is missing.
    if (result == srStopped) {
        context.AddLog(context.Text("strsSFTP_Arret"), Log);
        return result;
    }
    if (result != rrOk) {
        LogFileError(context, plan.RemoteFolder + plan.Clean, Log);
        return result;
    }
    if (!plan.DirCase)
        context.AddLog(CatalogueLine(context, "strsLogRecupDe", {plan.RemoteFolder + plan.Clean}), Log);
    GiveRestoredDate(context, *plan.Target, plan.VersionDate, Log);
    return rrOk;
}

void Discard(TFetched &fetched)
{
    if (fetched.Replacement)
        fetched.Replacement.reset(); // removes the temporary unless committed
    else if (!fetched.Download.isEmpty())
        RemoveQuietly(fetched.Download);
}

int DownloadAndDecode(TJobContext &context, const TElSftpFileInfo &Item, const QString &LocalDir,
                      QStringList &Log)
{
    if (LocalDir.isEmpty())
        return rrFailed;
    const TFilePlan plan = PlanFile(context, Item, LocalDir);
    const int announced = Announce(context, plan, Log);
    if (announced != rrOk)
        return announced;
    PrepareTempFile(context);
    TFetched fetched = FetchFile(context, plan, context.TempFile);
    return Conclude(context, plan, fetched, Log);
}

} // namespace talvo
