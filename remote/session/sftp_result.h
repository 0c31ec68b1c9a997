#pragma once
// The integer results of every TSFTPTool operation (0 = success). The worker adds
// 1, 2 and 11 of its own; the tool never produces 1, 2, 6, 11 or 12.

namespace talvo {

enum : int {
    srNotConnectionError = -1, // only from ReconnectIfLost: no lost connection, or stopping
    srOk = 0,
    srVerifyFailed = 3,        // after an upload, the remote attributes could not be read
    srNotFound = 4,            // no such remote file or folder
    srDenied = 5,              // permission denied
    srCannotConnect = 7,       // every attempt to connect failed
    srNotReady = 8,            // no working settings, or a required argument is empty
    srError = 9,               // any other error
    srStopped = 10,            // the owner was told to stop
    srLocalFolderMissing = 13, // the local folder of a download target does not exist
    srAlreadyExists = 14,      // the folder or the rename target already exists
    srNoSpace = 15,            // remote quota exceeded, or local disk full
    srSizeMismatch = 16,       // the transferred size differs from the expected one
};

} // namespace talvo
