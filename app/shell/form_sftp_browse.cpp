// The main window's browsing view: the folder tree and the version list on
// the models of TBrowseView, the completion step's effects on the window,
// and the navigation that starts the worker's jobs.
#include "shell/form_sftp.h"

#include "browse/browse_view.h"
#include "browse/folder_tree_view.h"
#include "browse/icon_images.h"
#include "browse/version_list_view.h"
#include "dialogs/busy_gauge.h"
#include "translation/dialog_captions.h"

#include "catalogue/global_messages.h"
#include "dates/time_zone.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSplitter>

namespace talvo {

namespace {

// Timer2: the end-of-task message comes this long after the listing is asked.
constexpr int kEndOfTaskDelayMs = 1000;

} // namespace

int TFormSFTP::PendingStep() const
{
    return browse_->Steps().PendingStep();
}

void TFormSFTP::BuildBrowseView(QSplitter &views)
{
    browse_ = std::make_unique<TBrowseView>();
    icons_ = std::make_unique<TIconImages>();
    icons_->Follow(browse_->Icons());
    auto icon = [images = icons_.get()](int index) { return images->Icon(index); };
    browse_->List().SetIconSource(icon);
    browse_->Tree().SetIconSource(icon);
    tree_ = std::make_unique<TFolderTreeView>(browse_->Tree(), &views);
    list_ = std::make_unique<TVersionListView>(browse_->Sorted(), &views);
    views.addWidget(tree_.get());
    views.addWidget(list_.get());
    // The window has a fixed size: the list keeps the width its columns
    // need and the tree takes what is left.
    views.setStretchFactor(0, 1);
    views.setStretchFactor(1, 0);

    connect(list_.get(), &TVersionListView::RowOpened, this, [this](const QModelIndex &index) {
        if (const TSmall *row = browse_->Sorted().SmallAt(index))
            StartNavigation(browse_->Steps().OpenRow(*row, connected_));
    });
    connect(tree_.get(), &TFolderTreeView::NodeClicked, this, [this](const QString &path, int depth) {
        StartNavigation(browse_->Steps().OpenNode(path, depth, connected_));
    });
    endOfTask_.setSingleShot(true);
    endOfTask_.setInterval(kEndOfTaskDelayMs);
    connect(&endOfTask_, &QTimer::timeout, this, &TFormSFTP::ShowEndOfTask);
}

TFormSFTP::TViewHooks TFormSFTP::BrowseHooks()
{
    TViewHooks hooks;
    hooks.jobDone = [this](const TJobDone &Done) { BrowseJobDone(Done); };
    hooks.clear = [this] { ClearBrowseView(); };
    // A listing of many entries comes between these two: the widgets repaint
    // once, and the list is sorted once at the end.
    hooks.beginUpdate = [this] {
        tree_->setUpdatesEnabled(false);
        list_->setUpdatesEnabled(false);
    };
    hooks.endUpdate = [this] {
        browse_->Sorted().Resort();
        tree_->setUpdatesEnabled(true);
        list_->setUpdatesEnabled(true);
    };
    hooks.removeDeletedNodes = [this](const QStringList &folders) { browse_->Tree().RemoveDeletedTreeNodes(folders); };
    hooks.addUploadedNode = [this](const QString &name, const QString &parent) {
        browse_->Tree().AddUploadedFolderNode(name, parent, *Messages());
    };
    return hooks;
}

TBrowseContext TFormSFTP::BrowseContext() const
{
    return TBrowseContext{*Messages(), environment_.settings->Get_login(),
                          TVersionRowOptions{dateFilter_.Read(), TimeZoneBias(), QLocale()}};
}

void TFormSFTP::BrowseJobDone(const TJobDone &Done)
{
    const TJobDoneOutcome outcome = browse_->BrowserJobDone(Done, BrowseContext());
    if (outcome.Step.ShowListing)
        ShowListing(outcome);
    if (outcome.Step.EndJobDisplay)
        EndJobDisplay();
    if (outcome.Step.ArmEndMessage)
        endOfTask_.start();
    if (outcome.Step.Next && browser_)
        browser_->StartJob(*outcome.Step.Next);
}

void TFormSFTP::ShowListing(const TJobDoneOutcome &outcome)
{
    busy_->SetEnabled(false);
    list_->unsetCursor();
    jobRunning_ = false;
    gauge_->setValue(0);
    loadingPanel_->hide();
    statusPanel_->show();
    if (outcome.PathText)
        pathEdit_->setText(*outcome.PathText);
    tree_->Expand(outcome.ExpandNodes, outcome.ExpandWholeTree);
    list_->ShowSortIndicator();
    emit ListingShown();
}

void TFormSFTP::EndJobDisplay()
{
    loadingPanel_->hide();
    statusPanel_->show();
    gauge_->setValue(0);
    statusLabel_->clear();
}

void TFormSFTP::ClearBrowseView()
{
    browse_->Disconnected();
}

void TFormSFTP::RetranslateBrowseView()
{
    if (const std::optional<QString> path = browse_->Retranslate(*Messages()))
        pathEdit_->setText(*path);
}

void TFormSFTP::StartNavigation(std::optional<TJobRequest> request)
{
    if (!request || !browser_)
        return;
    list_->setCursor(Qt::WaitCursor);
    busy_->SetEnabled(true);
    browser_->StartJob(*request);
}

void TFormSFTP::ShowEndOfTask()
{
    ShowBox(TMessageKind::Information, Messages()->strsJournalFinExecution);
}

} // namespace talvo
