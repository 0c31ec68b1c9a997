#pragma once
// Decodes one entry's data: the password check (classic or AES), decryption,
// inflate or copy, and the size and CRC-32 or authentication check.
//
// Results: Ok (every check passed), Corrupt (short data, a zlib error, a
// wrong size, a CRC or authentication mismatch, an unknown method, output
// beyond the declared size), Skipped (no accepted password), Aborted (a
// progress handler cancelled). Deflate64 raises EZipException 55.

#include "zip/zip_dir_item.h"
#include "zip/zip_file.h"
#include "zip/zip_output.h"

#include <string>

namespace talvo::zip {

enum class TZipDecodeResult { Ok, Corrupt, Skipped, Aborted };

// What the decoder needs from its archiver.
class TZipDecodeHost {
public:
    // The archiver's password; AskPassword may change it.
    virtual const std::string &CurrentPassword() const = 0;
    // After a failed check: false to skip the item.
    virtual bool AskPassword(const TDirItem &item) = 0;
    // Before each block of output; false when the operation was cancelled.
    virtual bool ReportProgress(std::uint64_t produced, std::uint64_t itemSize) = 0;

protected:
    ~TZipDecodeHost() = default;
};

// Failed password checks allowed per item before it is skipped.
inline constexpr int kMaxPasswordAttempts = 8;

TZipDecodeResult DecodeItemData(const TZipFile &archive, std::uint64_t directoryPosition,
                                const TDirItem &item, TZipOutput &output, TZipDecodeHost &host);

} // namespace talvo::zip
