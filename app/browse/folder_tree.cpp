/*
 * Holds the tree in a QStandardItemModel with a single top-level node. Each node stores its remote
 * path under PathRole and its icon index under IconIndexRole. TryAddNode creates that node on the
 * first call, then finds each listing's parent node once and caches it in listingParent_ until
 * BeginListing. AddChildNode inserts every node at its collated position. Retranslate and
 * RemoveDeletedTreeNodes walk the whole model recursively.
 */
#include "browse/folder_tree.h"

#include "browse/display_text.h"
#include "browse/folder_naming.h"
#include "browse/icon_keys.h"

namespace talvo {

namespace {

// A node ordered among its siblings by the tree's caption collation, so
// that the model's sort keeps the order in which nodes are inserted.
class TFolderNode : public QStandardItem {
public:
    // captions_ refers to the tree's own collator member, so a later SetCaptionLocale changes how
    // existing nodes compare, and a node must not outlive its tree.
    TFolderNode(const QString &caption, const QCollator &captions) : QStandardItem(caption), captions_(captions) {}

    bool operator<(const QStandardItem &other) const override
    {
        return captions_.compare(text(), other.text()) < 0;
    }

private:
    const QCollator &captions_;
};

// The text after the last '/': "/r/a/b" gives "b".
QString FolderName(const QString &nodePath)
{
    return nodePath.section(QLatin1Char('/'), -1);
}

} // namespace

TFolderTree::TFolderTree()
{
    SetCaptionLocale(QLocale());
}

void TFolderTree::SetCaptionLocale(const QLocale &locale)
{
    captions_ = QCollator(locale);
    captions_.setCaseSensitivity(Qt::CaseInsensitive);
}

void TFolderTree::Clear()
{
    model_.clear();
    listingParent_ = QPersistentModelIndex();
    listingParentFound_ = false;
}

void TFolderTree::TryAddNode(const QString &name, const QString &currentDir, const QString &login,
                             const MessageTexts &texts)
{
    const QString nodePath = currentDir + QLatin1Char('/') + name;
    // On an empty model the root node takes currentDir as its path, and this first name becomes
    // its child with firstListing set. Later names of the same listing go through the search
    // below, which finds the root.
    if (model_.rowCount() == 0) {
        QStandardItem *root = AddRootNode(login, currentDir);
        AddChildNode(root, TreeNodeCaption(name, true, texts), nodePath, texts);
        return;
    }
    // When the listing's first searched path already has a node, FindParentNode gives an invalid
    // index. That index stays cached, so the rest of the listing adds nothing until BeginListing.
    if (!listingParentFound_) {
        listingParent_ = FindParentNode(model_.index(0, 0), nodePath);
        listingParentFound_ = true;
    }
    if (!listingParent_.isValid() || HasChildWithPath(listingParent_, nodePath))
        return;
    QStandardItem *parent = model_.itemFromIndex(listingParent_);
    AddChildNode(parent, TreeNodeCaption(name, false, texts), nodePath, texts);
}

void TFolderTree::Retranslate(const MessageTexts &texts)
{
    RetranslateNodesIn(*model_.invisibleRootItem(), texts);
    // sort(0) orders siblings through TFolderNode::operator<, so they follow the collation of the
    // new captions.
    model_.sort(0);
}

void TFolderTree::RetranslateNodesIn(const QStandardItem &parent, const MessageTexts &texts)
{
    for (int row = 0; row < parent.rowCount(); ++row) {
        QStandardItem &node = *parent.child(row);
        const QString name = FolderName(node.data(PathRole).toString());
        // The root node holds the login, and the first listing leaves the
        // media boxes under their own names.
        if (node.parent() && node.text() != VisibleName(name))
            node.setText(VisibleName(TreeNodeCaption(name, false, texts)));
        RetranslateNodesIn(node, texts);
    }
}

void TFolderTree::RemoveDeletedTreeNodes(const QStringList &deletedFolders)
{
    // Both sides are upper-cased, so a deleted "/a/B" removes the node of "/A/b".
    QStringList upperPaths;
    for (const QString &folder : deletedFolders)
        upperPaths << folder.toUpper();
    RemoveNodesIn(QModelIndex(), upperPaths);
}

void TFolderTree::RemoveNodesIn(const QModelIndex &node, const QStringList &upperPaths)
{
    // From the last child to the first, so that a removal moves no child
    // still to be looked at.
    for (int row = model_.rowCount(node) - 1; row >= 0; --row) {
        const QModelIndex child = model_.index(row, 0, node);
        // A removed node goes with its whole subtree, which is therefore not searched.
        if (upperPaths.contains(PathOf(child).toUpper()))
            model_.removeRow(row, node);
        else
            RemoveNodesIn(child, upperPaths);
    }
}

void TFolderTree::AddUploadedFolderNode(const QString &name, const QString &parentPath,
                                        const MessageTexts &texts)
{
    // The first node with exactly parentPath (letter case counts); an unknown path adds nothing.
    const QModelIndex parent = NodesWithPath(parentPath).value(0);
    const QString nodePath = parentPath + QLatin1Char('/') + name;
    if (!parent.isValid() || HasChildWithPath(parent, nodePath))
        return;
    AddChildNode(model_.itemFromIndex(parent), TreeNodeCaption(name, false, texts), nodePath, texts);
}

// Descends through the child whose path plus '/' prefixes nodePath. The '/' keeps "/r/ab" from
// descending into "/r/a". For "/r/a/b/c" under children "/r/a" and then "/r/a/b", with no deeper
// match, the node of "/r/a/b" is returned.
QModelIndex TFolderTree::FindParentNode(const QModelIndex &node, const QString &nodePath) const
{
    for (int row = 0; row < model_.rowCount(node); ++row) {
        const QModelIndex child = model_.index(row, 0, node);
        const QString childPath = PathOf(child);
        if (childPath == nodePath)
            return {};
        if (nodePath.startsWith(childPath + QLatin1Char('/')))
            return FindParentNode(child, nodePath);
    }
    return node;
}

bool TFolderTree::HasChildWithPath(const QModelIndex &node, const QString &path) const
{
    for (int row = 0; row < model_.rowCount(node); ++row)
        if (PathOf(model_.index(row, 0, node)) == path)
            return true;
    return false;
}

QModelIndexList TFolderTree::NodesWithPath(const QString &path) const
{
    if (model_.rowCount() == 0)
        return {};
    // A hit count of -1 returns every match, searched recursively from the root node.
    return model_.match(model_.index(0, 0), PathRole, path, -1,
                        Qt::MatchExactly | Qt::MatchCaseSensitive | Qt::MatchRecursive);
}

// 0 for the root node, 1 for its children.
int TFolderTree::DepthOf(const QModelIndex &node)
{
    int depth = 0;
    for (QModelIndex up = node.parent(); up.isValid(); up = up.parent())
        ++depth;
    return depth;
}

QStandardItem *TFolderTree::AddRootNode(const QString &login, const QString &currentDir)
{
    // The unique_ptr owns the node until appendRow takes it, and the raw pointer is saved before
    // release.
    auto root = std::make_unique<TFolderNode>(login, captions_);
    root->setData(currentDir, PathRole);
    root->setEditable(false);
    QStandardItem *added = root.get();
    SetIcon(added, iconDossier);
    model_.appendRow(root.release());
    return added;
}

QStandardItem *TFolderTree::AddChildNode(QStandardItem *parent, const QString &caption, const QString &path,
                                         const MessageTexts &texts)
{
    auto child = std::make_unique<TFolderNode>(VisibleName(caption), captions_);
    child->setData(path, PathRole);
    child->setEditable(false);
    const bool childOfRoot = parent->parent() == nullptr;
    // The picture is chosen from the caption before VisibleName and from the parent's shown text.
    // childOfRoot is true only when the parent is the top-level node.
    SetIcon(child.get(), TreeNodeIcon(caption, parent->text(), childOfRoot, texts));
    QStandardItem *added = child.get();
    parent->insertRow(SortedRow(parent, caption), child.release());
    return added;
}

int TFolderTree::SortedRow(const QStandardItem *parent, const QString &caption) const
{
    // After the last sibling of an equal caption, found by halving.
    int low = 0;
    int high = parent->rowCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        // Finds the first row whose caption sorts after the new one. For siblings "a", "b", "b",
        // "c" and caption "b", low ends at 3, so an equal caption goes after the existing ones.
        if (captions_.compare(parent->child(middle)->text(), caption) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void TFolderTree::SetIcon(QStandardItem *item, int index) const
{
    item->setData(index, IconIndexRole);
    // Without an icon source only the index is stored; setting a source later does not update
    // nodes already added.
    if (iconSource_)
        item->setIcon(iconSource_(index));
}

} // namespace talvo
