#pragma once
// The folder tree of the connected account, filled progressively: the first
// listing creates the root node (captioned with the login) and its children,
// each later listing adds the sub-folders of the shown folder below the node
// of their parent, unless they already have nodes. The parent node is
// searched once per listing, from its first folder; a listing whose first
// folder is new still adds none of the folders already known. Every node
// holds its remote path; siblings are kept in caption order.

#include "catalogue/global_messages.h"

#include <QCollator>
#include <QIcon>
#include <QStandardItemModel>

#include <functional>

namespace talvo {

class TFolderTree {
public:
    static constexpr int PathRole = Qt::UserRole + 1;
    static constexpr int IconIndexRole = Qt::UserRole + 2;

    using TIconSource = std::function<QIcon(int index)>;

    TFolderTree();

    QStandardItemModel &Model() { return model_; }
    const QStandardItemModel &Model() const { return model_; }
    void SetIconSource(TIconSource source) { iconSource_ = std::move(source); }
    void SetCaptionLocale(const QLocale &locale);

    // The disconnection empties the tree.
    void Clear();
    // A new listing: its folders' parent node is searched again, once.
    void BeginListing() { listingParentFound_ = false; }
    // Adds the node of the sub-folder `name` of currentDir.
    void TryAddNode(const QString &name, const QString &currentDir, const QString &login,
                    const MessageTexts &texts);

    // A change of language: the nodes of the service's folders take their
    // captions in `texts` and siblings are ordered again; a node captioned
    // with its folder's own name keeps it.
    void Retranslate(const MessageTexts &texts);

    // The delete job's end: every node whose path equals one of the deleted
    // folders (letter case ignored) goes, with its sub-nodes.
    void RemoveDeletedTreeNodes(const QStringList &deletedFolders);
    // The upload job's new top folder `name`, below the node of `parentPath`;
    // nothing when that node is unknown or already has it.
    void AddUploadedFolderNode(const QString &name, const QString &parentPath, const MessageTexts &texts);

    // The child of `node` to descend into for nodePath, `node` itself when no
    // child leads there, or an invalid index when nodePath already has a node.
    QModelIndex FindParentNode(const QModelIndex &node, const QString &nodePath) const;
    // Every node whose path is exactly `path`.
    QModelIndexList NodesWithPath(const QString &path) const;
    // Parent steps from the node up to the root node.
    static int DepthOf(const QModelIndex &node);
    static QString PathOf(const QModelIndex &node) { return node.data(PathRole).toString(); }

private:
    QStandardItem *AddRootNode(const QString &login, const QString &currentDir);
    QStandardItem *AddChildNode(QStandardItem *parent, const QString &caption, const QString &path,
                                const MessageTexts &texts);
    void RetranslateNodesIn(const QStandardItem &parent, const MessageTexts &texts);
    void RemoveNodesIn(const QModelIndex &node, const QStringList &upperPaths);
    bool HasChildWithPath(const QModelIndex &node, const QString &path) const;
    int SortedRow(const QStandardItem *parent, const QString &caption) const;
    void SetIcon(QStandardItem *item, int index) const;

    QStandardItemModel model_;
    QCollator captions_;
    TIconSource iconSource_;
    QPersistentModelIndex listingParent_;
    bool listingParentFound_ = false;
};

} // namespace talvo
