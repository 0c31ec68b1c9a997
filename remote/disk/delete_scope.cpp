/*
 * Decides whether the delete command may act in the shown folder, by a substring test on the shown
 * path. Also splits a selection into the entries to delete, in order, and a flag for the "_share"
 * entry left out.
 */
#include "disk/delete_scope.h"

namespace talvo {

bool MayDeleteIn(const QString &shownPath, const QString &shareDisplayName)
{
    QString prefix = u'/' + shareDisplayName;
    // With the display name "Disque", the path "/Disque" matches itself. A longer path needs
    // "/Disque/", so "/Disque2" is refused.
    if (shownPath.size() > prefix.size())
        prefix += u'/';
    return shownPath.contains(prefix);
}

TDeleteSelection SelectForDelete(const std::vector<TElSftpFileInfo> &selected)
{
    TDeleteSelection selection;
    for (const TElSftpFileInfo &entry : selected) {
        if (entry.Name == "_share")
            selection.ShareLeftOut = true;
        else
            selection.Entries.push_back(entry);
    }
    return selection;
}

} // namespace talvo
