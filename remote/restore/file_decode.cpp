/*
 * Decodes one version's downloaded file into its plan's target, unzipping zip plans and decoding
 * sealed files otherwise, and folds every result into a TDecodeOutcome. Thrown errors become
 * failures, marked WrongPassword when their text contains the invalid-password phrase; a sealed
 * error whose system error is ENOSPC or EDQUOT is also marked NoSpace.
 */
#include "restore/file_decode.h"

#include "restore/restore_report.h"
#include "restore/restore_texts.h"

#include "datamodule/decode_sealed_file.h"
#include "sealed/seal_error.h"

#include <cerrno>

namespace talvo {
namespace {

TDecodeOutcome FailureOf(const QString &error)
{
    const bool wrong = error.contains(QLatin1String("Invalid password"));
    return {wrong ? TDecodeOutcome::WrongPassword : TDecodeOutcome::Failed, error, 0};
}

TDecodeOutcome Unzip(const TFilePlan &plan, const QString &source, const QString &pin, bool retrying,
                     const UnzipProgress &progress)
{
    const int code = TDatas::UnzipOneFile(source, *plan.Target, progress, pin);
    if (code == arOk)
        return {};
    // On a retry every unzip failure is reported with the invalid-password text, not its code.
    if (code == arWrongPassword || retrying)
        return FailureOf(FormatLine(kTextInvalidPassword, {plan.Clean}));
    // Other codes go back raw, with no message, as UnzipFailed.
    return {TDecodeOutcome::UnzipFailed, {}, code};
}

} // namespace

TDecodeOutcome DecodeFile(const TFilePlan &plan, const QString &source, const QString &pin, bool retrying,
                          const TDecodeHooks &hooks)
{
    try {
        if (plan.Kind == TDecodeKind::Zip)
            return Unzip(plan, source, pin, retrying, hooks.Zip);
        DecodeSealedFile(source, *plan.Target, pin, hooks.Sealed);
        return {};
    } catch (const ESealError &failure) {
        TDecodeOutcome outcome = FailureOf(QString::fromUtf8(failure.what()));
        outcome.NoSpace = failure.SystemError() == ENOSPC || failure.SystemError() == EDQUOT;
        return outcome;
    } catch (const std::exception &failure) {
        return FailureOf(QString::fromUtf8(failure.what()));
    }
}

} // namespace talvo
