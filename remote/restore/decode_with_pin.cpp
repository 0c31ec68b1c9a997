#include "restore/decode_with_pin.h"

#include "restore/restore_job.h"
#include "restore/restore_report.h"
#include "restore/restore_texts.h"

#include "datamodule/datas.h"
#include "datamodule/decode_sealed_file.h"

#include <stdexcept>

namespace talvo {
namespace {

class EWrongPassword : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool IsWrongPassword(const QString &error)
{
    return error.contains(QLatin1String("Invalid password"));
}

// One attempt. Raises with "Invalid password" in the text for a wrong PIN;
// with `retrying`, any failed extraction counts as one.
int DecodeOnce(TJobContext &context, TDecodeKind kind, const QString &clean, const QString &target,
               const QString &pin, bool retrying, QStringList &Log)
{
    if (kind == TDecodeKind::Sealed) {
        DecodeSealedFile(context.TempFile, target, pin, context.DecodeProgressEvent());
        return 0;
    }
    const int code = TDatas::UnzipOneFile(context.TempFile, target, context.ZipProgressEvent(), pin);
    if (code == arOk)
        return 0;
    if (code == arWrongPassword || retrying)
        throw EWrongPassword(FormatLine(kTextInvalidPassword, {clean}).toStdString());
    LogDecryptError(context, clean, FormatLine(kTextUnzipCode, {QString::number(code)}), Log);
    context.ErrorReported = true;
    return rrDecodeFailed;
}

int GiveUp(TJobContext &context, const QString &clean, const QString &error, int result, QStringList &Log)
{
    context.ErrorReported = true;
    LogDecryptError(context, clean, error, Log);
    return result;
}

int TryNewPins(TJobContext &context, TDecodeKind kind, const QString &clean, const QString &target, QString error,
               QStringList &Log)
{
    for (;;) {
        const QString pin = context.AskNewPin(context.Text("strsBadPasswordCryp"));
        if (pin.isEmpty())
            return GiveUp(context, clean, error, rrDecodeFailed, Log);
        try {
            return DecodeOnce(context, kind, clean, target, pin, true, Log);
        } catch (const std::exception &failure) {
            error = QString::fromUtf8(failure.what());
            if (!IsWrongPassword(error)) {
                LogDecryptError(context, clean, error, Log);
                return rrDecodeFailed;
            }
            context.NewPinText.clear();
        }
    }
}

int AnswerWrongPin(TJobContext &context, TDecodeKind kind, const QString &clean, const QString &target,
                   const QString &error, QStringList &Log)
{
    switch (context.ShowPinError()) {
    case pinSkipFile:
        return GiveUp(context, clean, error, rrFileSkipped, Log);
    case pinNewPin:
        return TryNewPins(context, kind, clean, target, error, Log);
    default:
        return GiveUp(context, clean, error, rrDecodeFailed, Log);
    }
}

} // namespace

int DecodeWithPin(TJobContext &context, TDecodeKind kind, const QString &clean, const QString &target,
                  QStringList &Log)
{
    try {
        return DecodeOnce(context, kind, clean, target, context.Places.Pin, false, Log);
    } catch (const std::exception &failure) {
        const QString error = QString::fromUtf8(failure.what());
        if (IsWrongPassword(error))
            return AnswerWrongPin(context, kind, clean, target, error, Log);
        LogDecryptError(context, clean, error, Log);
        return rrDecodeFailed;
    }
}

} // namespace talvo
