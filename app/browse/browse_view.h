#pragma once
// The browsing view without its widgets: the version list with its sort
// order, the folder tree, the picture keys and the pending steps, and the
// completion step that fills them from the worker's listing and chooses the
// next job. The window shows the models and runs what the outcome says.

#include "browse/browse_steps.h"
#include "browse/folder_tree.h"
#include "browse/icon_keys.h"
#include "browse/list_rows.h"
#include "browse/version_list_model.h"
#include "browse/version_sort_proxy.h"

namespace talvo {

// What a listing is shown with, read from the window at each completion step.
struct TBrowseContext {
    MessageTexts Texts;
    QString Login; // the root node's caption
    TVersionRowOptions Versions;
};

struct TJobDoneOutcome {
    TStepOutcome Step;
    // Set when a listing was shown.
    std::optional<QString> PathText; // the path box, "/" at the account root
    QModelIndexList ExpandNodes;     // tree nodes to expand with all their sub-nodes
    bool ExpandWholeTree = false;
};

class TBrowseView {
public:
    TBrowseView();

    TVersionListModel &List() { return list_; }
    TVersionSortProxy &Sorted() { return sorted_; }
    TFolderTree &Tree() { return tree_; }
    TIconKeys &Icons() { return icons_; }
    TBrowseSteps &Steps() { return steps_; }
    const QString &RootPath() const { return rootPath_; }

    // The completion step. Never throws: a failure leaves the list as it was.
    TJobDoneOutcome BrowserJobDone(const TJobDone &Done, const TBrowseContext &context) noexcept;
    // The disconnection: empty tree and list, idle at the account root.
    void Disconnected();
    // A change of language: the service's folders, the parent row and the
    // tree's nodes take their captions in `texts`, as a listing shown now
    // would give them. Gives the path box's text when a listing is shown.
    std::optional<QString> Retranslate(const MessageTexts &texts);

private:
    void ShowListing(const TJobDone &Done, const TBrowseContext &context, TJobDoneOutcome &outcome);
    QString PathText(const QString &currentDir, const MessageTexts &texts) const;
    void FillTree(const TJobDone &Done, const TBrowseContext &context, TJobDoneOutcome &outcome);
    std::vector<TListRow> Rows(const TJobDone &Done, const TBrowseContext &context, const QString &shownPath);

    TIconKeys icons_;
    TVersionListModel list_;
    TVersionSortProxy sorted_;
    TFolderTree tree_;
    TBrowseSteps steps_;
    QString rootPath_;
    std::optional<QString> shownDir_; // the worker's folder of the listing shown
};

} // namespace talvo
