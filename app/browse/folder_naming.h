#pragma once
// How a remote folder is captioned and pictured: the service's own folders
// ("_share", "_backup", "_mac", "_iphone" and the four media boxes) get their
// display names and pictures, a backup task's folder at the account root the
// task picture, any other folder its own name.

#include "catalogue/global_messages.h"

#include <QString>

namespace talvo {

struct TFolderLook {
    QString Caption;
    int Icon = 0; // TIconIndex
};

// A folder row of the list; shownPath is the path box's text ("/" at the root).
TFolderLook FolderRowLook(const QString &shownPath, const QString &name, const MessageTexts &texts);

// The caption of a new tree node: the service's root folders get their
// display names, and so do the media boxes except in the first listing, the
// one that creates the root node.
QString TreeNodeCaption(const QString &name, bool firstListing, const MessageTexts &texts);

// The picture of a new tree node, from its own caption and its parent's.
int TreeNodeIcon(const QString &caption, const QString &parentCaption, bool childOfRoot,
                 const MessageTexts &texts);

} // namespace talvo
