#pragma once
// Where a drop on the main window's list may upload: the target folder built
// from the shown path and the row under the drop, and the first check of it.
// The upload job checks the online disk again on the server's side.

#include <QString>

#include <utility>
#include <vector>

namespace talvo {

// The display names of the account's special folders, each with its remote
// name, in the order a drop target takes them back.
using TDisplayNames = std::vector<std::pair<QString, QString>>;

// Whether files may be dropped into a remote path below the account root
// ("/_share/docs"): any path naming "_share"; otherwise one with a second
// folder whose name does not begin with "_", or with a second "_" folder and
// two more levels below it.
bool IsUploadTarget(const QString &path);

// The shown path, "/" unless the shown path is "/" alone, and the name of the
// row under the drop (empty for none); each display name then becomes its
// remote name at its first occurrence. An empty display name changes nothing.
QString DropTargetBelowRoot(const QString &shownPath, const QString &rowName, const TDisplayNames &names);

} // namespace talvo
