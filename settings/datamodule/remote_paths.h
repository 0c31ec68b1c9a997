#pragma once
// Remote paths as the user sees them: the account's root folder
// "votrecompte" and the service's folder names ("_share", "_iphone", ...)
// replaced by their display names. "/" and "\" both separate; names are
// compared with letter case ignored, the rest keeps its case.

#include "catalogue/global_messages.h"

#include <QString>

namespace talvo {

// True when the path's second component is "_share": the online disk.
bool IsSharePath(const QString &remotePath);

// Replaces one occurrence of the path component `token`: at the start, at
// the end, or the first one between separators (between two "\" when it
// stands so, else between two "/").
// The root "votrecompte" is replaced only at the start.
QString ReplacePathToken(const QString &path, const QString &token, const QString &replacement);

// With dropRoot, the leading "/votrecompte" is removed first. The texts are
// the global message texts of the active language.
QString RemoteToDisplayPath(const QString &remotePath, bool dropRoot, const MessageTexts &texts);

} // namespace talvo
