/*
 * Turns a decode outcome into a restore result and logs failures. A wrong PIN opens the job's PIN
 * dialog. Choosing a new PIN loops decode attempts on the same source until one succeeds, the user
 * enters an empty PIN, or an attempt fails for a reason other than a wrong password.
 */
#include "restore/decode_with_pin.h"

#include "restore/restore_job.h"
#include "restore/restore_report.h"
#include "restore/restore_texts.h"

namespace talvo {
namespace {

int GiveUp(TJobContext &context, const TFilePlan &plan, const QString &error, int result, QStringList &Log)
{
    // Marks the job as having reported an error before logging, whichever result code is returned.
    context.ErrorReported = true;
    LogDecryptError(context, plan.Clean, error, Log);
    return result;
}

int TryNewPins(TJobContext &context, const TFilePlan &plan, const QString &source, QString error,
               QStringList &Log)
{
    for (;;) {
        const QString pin = context.AskNewPin(context.Text("strsBadPasswordCryp"));
        // An empty PIN ends the loop, and the last error seen is the one logged.
        if (pin.isEmpty())
            return GiveUp(context, plan, error, rrDecodeFailed, Log);
        const TDecodeOutcome outcome = DecodeFile(plan, source, pin, true, JobDecodeHooks(context));
        if (outcome.Kind == TDecodeOutcome::Decoded)
            return rrOk;
        error = outcome.Error;
        // Any failure other than a wrong password is logged at once, without setting
        // ErrorReported.
        if (outcome.Kind != TDecodeOutcome::WrongPassword) {
            LogDecryptError(context, plan.Clean, error, Log);
            return rrDecodeFailed;
        }
        context.NewPinText.clear();
    }
}

int AnswerWrongPin(TJobContext &context, const TFilePlan &plan, const QString &source, const QString &error,
                   QStringList &Log)
{
    switch (context.ShowPinError()) {
    case pinSkipFile:
        return GiveUp(context, plan, error, rrFileSkipped, Log);
    case pinNewPin:
        return TryNewPins(context, plan, source, error, Log);
    // Any other dialog answer gives up on the file as a decode failure.
    default:
        return GiveUp(context, plan, error, rrDecodeFailed, Log);
    }
}

} // namespace

TDecodeHooks JobDecodeHooks(TJobContext &context)
{
    return {context.DecodeProgressEvent(), context.ZipProgressEvent()};
}

int SettleDecode(TJobContext &context, const TFilePlan &plan, const QString &source,
                 const TDecodeOutcome &outcome, QStringList &Log)
{
    switch (outcome.Kind) {
    case TDecodeOutcome::Decoded:
        return rrOk;
    case TDecodeOutcome::WrongPassword:
        return AnswerWrongPin(context, plan, source, outcome.Error, Log);
    case TDecodeOutcome::UnzipFailed:
        // An extraction failure logs its numeric code, not outcome.Error.
        LogDecryptError(context, plan.Clean, FormatLine(kTextUnzipCode, {QString::number(outcome.UnzipCode)}),
                        Log);
        context.ErrorReported = true;
        return rrDecodeFailed;
    case TDecodeOutcome::Failed:
        // Failed falls through to the generic log and result below.
        break;
    }
    LogDecryptError(context, plan.Clean, outcome.Error, Log);
    return rrDecodeFailed;
}

} // namespace talvo
