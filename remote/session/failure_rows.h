#pragma once
// How a failed SFTP call becomes a result code and a log line: each operation has
// a table of rows, tried in order on the lower-cased error text; the first row
// that matches decides. The tables are in failure_rows.cpp; TSFTPTool::Run
// applies them.

#include <array>
#include <span>
#include <string_view>

namespace talvo {

enum class TWhen {
    Retried,                // the error came from the repeat after a reconnect
    Contains,               // the error text holds `text`
    Exactly,                // the error text is `text`
    ContainsAfterReconnect, // the error text holds `text` and the call was repeated after a reconnect
    Lost,                   // a lost connection: reconnect and repeat (no row of its own otherwise)
    Otherwise,              // any error
};

// A test of the world beside the text that the row needs as well.
enum class TCheck {
    None,
    RemotePathExists,  // errors of the test count as "no"
    LocalDiskFull,     // the free space of the local folder is known and the local file fills it
    LocalFolderExists, // the folder of the local file
};

// What fills the log text's "%s" placeholders, in order.
enum class TArg { None, Error, Path, Other };

struct TFailureRow {
    TWhen when;
    std::string_view text; // for Contains, Exactly and ContainsAfterReconnect
    TCheck check;
    int result;
    const char *logKey; // nullptr: no log line; for Retried the key's text gets " :<operation>"
    std::array<TArg, 3> args;
};

using TFailureRows = std::span<const TFailureRow>;

extern const TFailureRows kGetCurrentDirRows;
extern const TFailureRows kChangeAbsDirRows;
extern const TFailureRows kDeleteAbsFileRows;
extern const TFailureRows kDownloadFileRows;
extern const TFailureRows kListFilesRows;
extern const TFailureRows kQuietListFilesRows;
extern const TFailureRows kMakeAbsDirRows;
extern const TFailureRows kForceDirectoriesRows;
extern const TFailureRows kRenameFileRows;
extern const TFailureRows kUploadFileRows;
extern const TFailureRows kGetAttributesRows;

} // namespace talvo
