#pragma once
// The folder tree widget ("TreeView1"): read-only, its selection never
// changes, a click on a node asks the window to go to that folder.

#include "browse/folder_tree.h"

#include <QTreeView>

namespace talvo {

class TFolderTreeView : public QTreeView {
    Q_OBJECT

public:
    explicit TFolderTreeView(TFolderTree &tree, QWidget *parent = nullptr);

    // After a listing: the shown folder's nodes, or the whole tree at the root.
    void Expand(const QModelIndexList &nodes, bool wholeTree);

signals:
    // The node's remote path and its parent steps up to the root node.
    void NodeClicked(const QString &path, int depth);
};

} // namespace talvo
