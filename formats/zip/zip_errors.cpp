/*
 * Maps native error numbers to message texts and builds EZipException messages. A native number is
 * looked up in kCodeOfNative to get a text index, and that text's placeholders are filled with the
 * arguments. The component name is then put in front, and the native number is appended
 * zero-padded. Both public constructors delegate to the private vector constructor, which stores
 * the native number and the derived index.
 */
#include "zip/zip_errors.h"

#include "common/placeholders.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace talvo::zip {
namespace {

// Texts 0-37; the table's entries 38-40 are empty and never reached.
constexpr std::array<const char *, 38> kTexts = {
    "Unknown error",
    "Index out of bounds",
    "Invalid compression mode. Mode must be in [0-9] range",
    "Unexpected nil pointer",
    "Invalid size or check sum of file or unsupported compression format",
    "File name is blank. Specify appropriate file name",
    "Internal error. Update is not started",
    "File \"%s\" not found",
    "Archive is not open",
    "Cannot delete file \"%s\"",
    "In-memory archive can be created only",
    "SFXStub property is not specified",
    "Cannot create file \"%s\"",
    "Cannot create directory \"%s\"",
    "Cannot proceed when update is not ended. Preceding EndUpdate call is required.",
    "File is open in read-only mode",
    "Cannot open file \"%s\"",
    "Invalid compressed size, rfs.size = %d, count = %d",
    "Invalid archive file.",
    "Cannot create output file. Probably file is locked by another process. FileName = '%s'.",
    "Archive is open. You should close it beore performing this operation.",
    "Unable to create directory",
    "Cannot find Zip64 directory end record",
    "Cannot compress file '%s'. Zip64 mode is not enabled",
    "Cannot open archive file. Opening aborted or invalid file",
    "Write to stream error",
    "Cannot place SFX stub on volume. Volume size limit is too small",
    "Archive is damaged. Open failed",
    "MakeSFX is not allowed for splitted or spanned archives. Set SFXStub before archive creation instead "
    "of MakeSFX",
    "Archive already has SFX stub",
    "Multi-volume archive is not allowed for custom stream",
    "Multi-spanned archive is not allowed for modification. Use BeginUpdate/EndUpdate methods to add files "
    "several times",
    "Deflate64 compression method is not supported",
    "MakeSFX error",
    "Hashed list of file names is invalid",
    "Cannot delete folder \"%s\"",
    "File name is too long: \r\n\"%s\"",
    "Multiple transactions are not supported for multi-volume archives",
};

// Text index of each native error 0-62, in order.
constexpr std::array<int, 63> kCodeOfNative = {
    0,  1,  1,  1,  1,  2,  3,  1,  4,  5,  // 0-9
    5,  6,  7,  8,  9,  10, 1,  11, 7,  12, // 10-19
    13, 1,  6,  12, 1,  6,  14, 9,  10, 5,  // 20-29
    7,  7,  15, 16, 17, 18, 19, 20, 7,  21, // 30-39
    22, 23, 7,  23, 24, 24, 25, 26, 27, 28, // 40-49
    29, 30, 31, 7,  7,  32, 33, 27, 34, 34, // 50-59
    35, 36, 37,                             // 60-62
};

// Example: component "Zip", native 12 and argument "a.txt". Native 12 maps to text 7, so the
// message is "Zip: File "a.txt" not found - Native error: 00012".
std::string BuildMessage(int nativeError, const std::string &componentName,
                         const std::vector<std::string> &arguments)
{
    std::string message = FillPlaceholders(ZipErrorText(ZipErrorCodeOf(nativeError)), arguments);
    // An empty component name adds no prefix and no colon.
    if (!componentName.empty())
        message = componentName + ": " + message;
    char digits[16];
    // %05d pads 7 to "00007" but leaves wider numbers whole. Sixteen bytes hold any int with its
    // sign.
    std::snprintf(digits, sizeof digits, "%05d", nativeError);
    return message + " - Native error: " + digits;
}

} // namespace

int ZipErrorCodeOf(int nativeError)
{
    // Numbers outside 0-62 fall back to text 0, "Unknown error", instead of indexing past the
    // table.
    if (nativeError < 0 || nativeError >= int(kCodeOfNative.size()))
        return 0;
    return kCodeOfNative[std::size_t(nativeError)];
}

const char *ZipErrorText(int errorCode)
{
    // An out-of-range index gives an empty text, so callers never receive a null pointer.
    if (errorCode < 0 || errorCode >= int(kTexts.size()))
        return "";
    return kTexts[std::size_t(errorCode)];
}

// The single argument is always wrapped, even when empty, so the vector holds exactly one element.
EZipException::EZipException(int nativeError, const std::string &componentName, const std::string &argument)
    : EZipException(nativeError, componentName, std::vector<std::string>{argument})
{
}

EZipException::EZipException(int nativeError, const std::string &componentName, const std::string &first,
                             const std::string &second)
    : EZipException(nativeError, componentName, std::vector<std::string>{first, second})
{
}

// errorCode_ is derived from the same native number as the message, so ErrorCode() names the text
// that was actually used.
EZipException::EZipException(int nativeError, const std::string &componentName,
                             const std::vector<std::string> &arguments)
    : std::runtime_error(BuildMessage(nativeError, componentName, arguments)), nativeError_(nativeError),
      errorCode_(ZipErrorCodeOf(nativeError))
{
}

} // namespace talvo::zip
