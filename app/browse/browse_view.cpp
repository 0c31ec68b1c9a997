/*
 * Holds the browsing view's models and runs the completion step. The step machine decides whether
 * a listing is shown; if it is, the rows, the tree nodes and the path text are built from the
 * worker's listing. The first listing after a connection fixes the root path, against which every
 * later path text is shown, and Disconnected clears it along with everything else.
 */
#include "browse/browse_view.h"

#include "browse/display_text.h"
#include "datamodule/remote_paths.h"

namespace talvo {

namespace {

const QString kRootShown = QStringLiteral("/");

} // namespace

TBrowseView::TBrowseView()
{
    // The sort proxy wraps this view's own list model for the whole life of the object.
    sorted_.SetListModel(&list_);
}

TJobDoneOutcome TBrowseView::BrowserJobDone(const TJobDone &Done, const TBrowseContext &context) noexcept
{
    TJobDoneOutcome outcome;
    try {
        outcome.Step = steps_.JobDone(Done);
    } catch (...) {
        return outcome;
    }
    if (!outcome.Step.ShowListing)
        return outcome;
    try {
        ShowListing(Done, context, outcome);
    } catch (...) {
        // The list keeps what it showed last; the view goes back to idle all
        // the same, so that the user can still move to another folder.
    }
    // This is reached even after a failed ShowListing, so the machine never stays at step 2.
    steps_.ListingShown();
    return outcome;
}

void TBrowseView::Disconnected()
{
    tree_.Clear();
    list_.Clear();
    steps_.Reset();
    rootPath_.clear();
    shownDir_.reset();
}

std::optional<QString> TBrowseView::Retranslate(const MessageTexts &texts)
{
    tree_.Retranslate(texts);
    // With no listing shown there is no path-box text to return; only the tree changes.
    if (!shownDir_)
        return std::nullopt;
    const QString shownPath = PathText(*shownDir_, texts);
    list_.Recaption([&](const TSmall &row) { return RowCaption(row, shownPath, texts); });
    return shownPath;
}

void TBrowseView::ShowListing(const TJobDone &Done, const TBrowseContext &context, TJobDoneOutcome &outcome)
{
    if (rootPath_.isEmpty())
        rootPath_ = Done.CurrentDir;
    shownDir_ = Done.CurrentDir;
    const QString shownPath = PathText(Done.CurrentDir, context.Texts);
    outcome.PathText = shownPath;
    list_.SetRows(Rows(Done, context, shownPath));
    if (!steps_.TreeAlreadyUpdated())
        FillTree(Done, context, outcome);
    sorted_.SortByName();
}

QString TBrowseView::PathText(const QString &currentDir, const MessageTexts &texts) const
{
    // The root path is cut from the folder before it becomes a display path; at the root nothing
    // is left, which is shown as "/".
    const QString path =
        RemoteToDisplayPath(ReplacePathToken(currentDir, rootPath_, QString()), false, texts);
    return path.isEmpty() ? kRootShown : path;
}

std::vector<TListRow> TBrowseView::Rows(const TJobDone &Done, const TBrowseContext &context,
                                        const QString &shownPath)
{
    std::vector<TListRow> rows;
    // Below the root, the parent row comes first; at depth 0 there is no parent row.
    if (steps_.FolderDepth() > 0)
        rows.push_back(ParentRow(context.Texts));
    for (const TElSftpFileInfo &entry : Done.Entries)
        if (IsListedFolder(entry))
            rows.push_back(FolderRow(entry, shownPath, context.Texts, context.Versions.Locale));
    // At the account root only folders are listed, with no version rows.
    if (shownPath != kRootShown) {
        std::vector<TListRow> versions = VersionRows(Done.Entries, Done.CurrentDir, context.Versions, icons_);
        std::move(versions.begin(), versions.end(), std::back_inserter(rows));
    }
    return rows;
}

void TBrowseView::FillTree(const TJobDone &Done, const TBrowseContext &context, TJobDoneOutcome &outcome)
{
    tree_.BeginListing();
    for (const TElSftpFileInfo &entry : Done.Entries)
        if (IsListedFolder(entry))
            tree_.TryAddNode(RemoteNameText(entry.Name), Done.CurrentDir, context.Login, context.Texts);
    // The shown folder's node, found by its remote path: the path box holds
    // display names, which no node's path does.
    if (*outcome.PathText == kRootShown)
        outcome.ExpandWholeTree = true;
    else
        outcome.ExpandNodes = tree_.NodesWithPath(Done.CurrentDir);
}

} // namespace talvo
