/*
 * Decodes a sealed file into the target through a replacement file that is committed only when the
 * decode completes. It tries the RIPEMD-256 key hash first and falls back to RIPEMD-128 only after
 * a wrong-password error. System errors from creating or committing the replacement file are
 * turned into ESealError, so callers handle a single exception type.
 */
#include "datamodule/decode_sealed_file.h"

#include "datamodule/native_path.h"
#include "common/replacement_file.h"
#include "sealed/seal_error.h"
#include "text/windows1252.h"

#include <memory>
#include <string_view>
#include <system_error>

namespace talvo {
namespace {

bool IsWrongPassword(const ESealError &error)
{
    // The check rests on the message text alone, not on an error code.
    return std::string_view(error.what()).find("Invalid password") != std::string_view::npos;
}

THugeFileResult DecodeInto(const std::filesystem::path &source, const std::filesystem::path &target,
                           ByteSpan pin, TKeyHash keyHash, const THugeFileProgressEvent &progress,
                           unsigned workers)
{
    // Held by pointer so that it can be created inside the try block and still used after it.
    std::unique_ptr<TReplacementFile> temporary;
    try {
        // The user's usual permissions, as any file the user saves.
        temporary = std::make_unique<TReplacementFile>(target, 0666);
    } catch (const std::system_error &error) {
        // The system error's code value travels on in the ESealError.
        throw ESealError(error.what(), error.code().value());
    }
    const THugeFileResult result =
        SealDecompressAndDecryptHugeFile(source, temporary->Path(), pin, keyHash, progress, workers);
    // Any other result, such as Cancelled, returns without committing, so the target keeps its
    // previous content.
    if (result == THugeFileResult::Completed) {
        try {
            temporary->Commit();
        } catch (const std::system_error &error) {
            throw ESealError(error.what(), error.code().value());
        }
    }
    return result;
}

} // namespace

THugeFileResult DecodeSealedFile(const QString &source, const QString &target, const QString &pin,
                                 const THugeFileProgressEvent &progress, unsigned workers)
{
    const std::filesystem::path sourcePath = NativePath(source);
    // No value comes back when the PIN holds a character outside Windows-1252.
    const std::optional<std::string> pinBytes = ToWindows1252(pin);
    if (!pinBytes) {
        // A PIN the backup program could not have typed cannot open the file.
        throw ESealError("Cannot decrypt file \"" + sourcePath.string() + "\". Invalid password.");
    }
    const std::filesystem::path targetPath = NativePath(target);
    try {
        return DecodeInto(sourcePath, targetPath, AsBytes(*pinBytes), TKeyHash::RipeMD256, progress, workers);
    } catch (const ESealError &error) {
        // Every other failure goes to the caller at once; only a wrong password gets the second
        // attempt.
        if (!IsWrongPassword(error)) {
            throw;
        }
    }
    // Errors from this attempt, a wrong password included, reach the caller unchanged.
    return DecodeInto(sourcePath, targetPath, AsBytes(*pinBytes), TKeyHash::RipeMD128, progress, workers);
}

} // namespace talvo
