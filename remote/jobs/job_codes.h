#pragma once
// The jobs a worker runs, and what the window hands over to start one.

#include "sftp/sftp_types.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace talvo {

// The job code the window writes; 0 while the worker is idle. Any other value
// runs nothing and counts as success.
enum TJobCode : int {
    jobNone = 0,
    jobGetCurrentDir = 1, // learn the home folder
    jobList = 2,          // list the current folder into the worker's entries
    jobChangeDir = 3,     // change folder by name (a name, ".." or ".")
    jobDelete = 4,        // delete the selection
    jobRestore = 5,       // restore the selection into the local folder of the argument
    jobChangeAbsDir = 6,  // go to the remote path of a tree folder
    jobUpload = 7,        // upload the dropped files into the remote folder of the argument
};

// Everything the window writes before the job code.
struct TJobRequest {
    int Code = jobNone;
    QString Arg;
    std::vector<TElSftpFileInfo> Selection; // jobs 4 and 5: copies of the selected entries
    QStringList DroppedFiles;               // job 7: local paths
};

} // namespace talvo
