#pragma once
// The delete command's checks before the job: where the shown folder lets it
// delete, and which selected entries go. The delete job checks the real
// remote folder again before it removes anything.

#include "sftp/sftp_types.h"

#include <QString>

#include <vector>

namespace talvo {

// True when the shown path contains "/" + the online disk's display name
// anywhere, followed by "/" when the shown path is longer than that.
bool MayDeleteIn(const QString &shownPath, const QString &shareDisplayName);

struct TDeleteSelection {
    std::vector<TElSftpFileInfo> Entries; // in the selection's order
    bool ShareLeftOut = false;            // "_share" itself was selected: never deleted
};

// The selected rows' entries less the online disk itself.
TDeleteSelection SelectForDelete(const std::vector<TElSftpFileInfo> &selected);

} // namespace talvo
