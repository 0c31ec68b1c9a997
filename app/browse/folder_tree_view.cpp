#include "browse/folder_tree_view.h"

namespace talvo {

TFolderTreeView::TFolderTreeView(TFolderTree &tree, QWidget *parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("TreeView1"));
    setModel(&tree.Model());
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    // QAbstractItemView::clicked comes with the mouse button's release.
    connect(this, &QTreeView::clicked, this, [this](const QModelIndex &node) {
        emit NodeClicked(TFolderTree::PathOf(node), TFolderTree::DepthOf(node));
    });
}

void TFolderTreeView::Expand(const QModelIndexList &nodes, bool wholeTree)
{
    if (wholeTree) {
        expandAll();
        return;
    }
    for (const QModelIndex &node : nodes)
        expandRecursively(node);
}

} // namespace talvo
