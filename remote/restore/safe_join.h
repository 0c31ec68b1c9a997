#pragma once
// The one place where a name that came from outside (a remote file or folder
// name, a "dir.case" line) becomes part of a local path. A name is one path
// component: it may not be empty, "." or "..", nor hold "/", "\" or NUL, since
// any of these could lead a restore out of the folder it writes into, nor be
// longer than any name a file system holds. Existing links are never
// followed: a joined path that is a link is refused.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>

namespace talvo {

// The longest name of one file or folder, in bytes, locally as on the server.
inline constexpr std::size_t kNameMaxBytes = 255;

bool IsSafeNameComponent(const QString &name);

// root + "/" + name, or nothing when the name is not one safe component or the
// joined path is an existing link. The root is taken as it is (it is ours).
std::optional<QString> JoinBelow(const QString &root, const QString &name);

// The same for several components, joined one after the other.
std::optional<QString> JoinBelow(const QString &root, const QStringList &names);

} // namespace talvo
