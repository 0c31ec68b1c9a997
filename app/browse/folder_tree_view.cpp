#include "browse/folder_tree_view.h"

#include <QHeaderView>

namespace talvo {

TFolderTreeView::TFolderTreeView(TFolderTree &tree, QWidget *parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("TreeView1"));
    setModel(&tree.Model());
    setHeaderHidden(true);
    // A deep folder widens the column and the tree scrolls sideways, instead
    // of cutting names short.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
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
