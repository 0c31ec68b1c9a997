/*
 * Child copies the folder with one more remote name; Path checks every name, then maps them
 * together to display form and joins the result below the root.
 */
#include "restore/local_folder.h"

#include "restore/safe_join.h"

#include "datamodule/remote_paths.h"

namespace talvo {

TLocalFolder TLocalFolder::Child(const QString &name) const
{
    TLocalFolder child = *this;
    child.names_.append(name);
    return child;
}

std::optional<QString> TLocalFolder::Path(const MessageTexts &texts) const
{
    for (const QString &name : names_) {
        if (!IsSafeNameComponent(name))
            return std::nullopt;
    }
    // With no names the root is returned as it is, without going through the joining function.
    if (names_.isEmpty())
        return root_;
    // A display name may stand for two folders ("_iphone/contacts").
    const QString shown = RemoteToDisplayPath(names_.join(u'/'), false, texts);
    return JoinBelow(root_, shown.split(u'/'));
}

} // namespace talvo
