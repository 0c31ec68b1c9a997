// The main window's commands on the online disk and the removable drive: the
// delete command (list menu "Supprimer" and the Delete key), local files
// dropped on the list to upload them, and the copy of the program and its
// accounts to a removable drive. The rules live in remote/disk; this file
// asks the user and starts the jobs.
#include "shell/form_sftp.h"

#include "browse/browse_view.h"
#include "browse/small_data.h"
#include "browse/version_list_view.h"
#include "dialogs/busy_gauge.h"
#include "translation/window_tables.h"

#include "catalogue/catalogue_format.h"
#include "catalogue/catalogue_tables.h"
#include "catalogue/global_messages.h"
#include "disk/delete_scope.h"
#include "disk/drop_plan.h"
#include "disk/removable_copy.h"

#include <QAbstractItemView>
#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QShortcut>
#include <QUrl>

#include <algorithm>
#include <functional>

namespace talvo {

namespace {

// Takes the drag and drop events of a list view's viewport: the view's own
// handling would offer the drop to the model, which takes none.
class TListDropFilter : public QObject {
public:
    using TAccepts = std::function<bool(const QMimeData &)>;
    using TDropped = std::function<void(const QStringList &paths, const QModelIndex &row)>;

    TListDropFilter(QAbstractItemView &view, TAccepts accepts, TDropped dropped)
        : QObject(&view), view_(view), accepts_(std::move(accepts)), dropped_(std::move(dropped))
    {
        view.viewport()->setAcceptDrops(true);
        view.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            Answer(*static_cast<QDropEvent *>(event));
            return true;
        case QEvent::Drop:
            Drop(*static_cast<QDropEvent *>(event));
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    void Answer(QDropEvent &event) const
    {
        if (event.mimeData() && accepts_(*event.mimeData()))
            event.acceptProposedAction();
        else
            event.ignore();
    }

    void Drop(QDropEvent &event) const
    {
        Answer(event);
        if (!event.isAccepted())
            return;
        QStringList paths;
        for (const QUrl &url : event.mimeData()->urls())
            paths << url.toLocalFile();
        dropped_(paths, view_.indexAt(event.position().toPoint()));
    }

    QAbstractItemView &view_;
    TAccepts accepts_;
    TDropped dropped_;
};

bool OnlyLocalFiles(const QMimeData &data)
{
    const QList<QUrl> urls = data.urls();
    return !urls.isEmpty() &&
           std::all_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); });
}

TDisplayNames DisplayNames(const MessageTexts &texts)
{
    return {{texts.strsPartage, QStringLiteral("_share")},
            {texts.strsMesDoc, QStringLiteral("0spec__documents__box")},
            {texts.strsMesMusiques, QStringLiteral("0spec__musiques__box")},
            {texts.strsMesPhotos, QStringLiteral("0spec__photos__box")},
            {texts.strsMesVideos, QStringLiteral("0spec__videos__box")}};
}

// The remote name of the row under a drop. Only a folder row is a target: a
// version row is no folder to upload into.
QString DropRowName(const TSmall *row)
{
    return row && row->Entry && row->IsFolder() ? QString::fromStdString(row->Entry->Name) : QString();
}

QStringList NativePaths(const QStringList &paths)
{
    QStringList shown;
    for (const QString &path : paths)
        shown << QDir::toNativeSeparators(path);
    return shown;
}

} // namespace

void TFormSFTP::BuildDiskCommands()
{
    askUser_ = ModalBoxes(this, [this] { return language_; });
    connect(menus_.deleteItem, &QAction::triggered, this, &TFormSFTP::DeleteCommand);
    // Anywhere in the window, whichever control has the focus.
    auto *deleteKey = new QShortcut(QKeySequence(Qt::Key_Delete), this);
    deleteKey->setContext(Qt::WindowShortcut);
    connect(deleteKey, &QShortcut::activated, this, &TFormSFTP::DeleteCommand);
    if (auto *usb = findChild<QAction *>(QStringLiteral("versUSB")))
        connect(usb, &QAction::triggered, this, &TFormSFTP::CopyToRemovableDrive);

    // Dropping is switched on by the worker once connected (acceptDrops).
    auto accepts = [this](const QMimeData &data) {
        return acceptDrops() && !jobRunning_ && Idle() && OnlyLocalFiles(data);
    };
    // The drop event ends before any question is asked: the program the
    // files come from waits for its end.
    auto dropped = [this](const QStringList &paths, const QModelIndex &row) {
        const QString rowName = DropRowName(browse_->Sorted().SmallAt(row));
        QMetaObject::invokeMethod(
            this, [this, paths, rowName] { DropFiles(paths, rowName); }, Qt::QueuedConnection);
    };
    for (QAbstractItemView *view : list_->findChildren<QAbstractItemView *>())
        new TListDropFilter(*view, accepts, dropped);
}

void TFormSFTP::DeleteCommand()
{
    if (list_->SelectedRows().empty() || !Idle())
        return;
    // Taken before any question: a disconnect meanwhile empties the list.
    TDeleteSelection selection = SelectForDelete(SelectedEntries());
    const auto texts = Messages();
    if (!MayDeleteIn(pathEdit_->text(), texts->strsPartage)) {
        askUser_(TMessageKind::Error, FormatCatalogueText(texts->strsDeleteDenied, {texts->strsPartage}),
                 QMessageBox::Ok);
        return;
    }
    if (askUser_(TMessageKind::Warning, texts->strsConfirmationSuppression,
                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes ||
        !Idle())
        return;
    if (selection.ShareLeftOut)
        askUser_(TMessageKind::Warning,
                 FormatCatalogueText(texts->strsDeleteProhibition, {texts->strsPartage}), QMessageBox::Ok);
    if (selection.Entries.empty() || !Idle())
        return;
    busy_->SetEnabled(true);
    StartProgressJob(TJobRequest{jobDelete, {}, std::move(selection.Entries), {}}, std::nullopt);
}

void TFormSFTP::DropFiles(const QStringList &paths, const QString &rowName)
{
    if (jobRunning_ || !Idle())
        return;
    const auto texts = Messages();
    const TDropPlan plan = PlanDrop(pathEdit_->text(), rowName, DisplayNames(*texts), paths);
    if (plan.TargetRefused) {
        askUser_(TMessageKind::Error, texts->strsRefuse, QMessageBox::Ok);
        return;
    }
    if (!plan.NotSent.isEmpty())
        askUser_(TMessageKind::Warning, texts->strsPasSauv + u'\n' + NativePaths(plan.NotSent).join(u'\n'),
                 QMessageBox::Ok);
    if (!plan.StartsJob)
        return;
    if (plan.DeltaFilesLeftOut)
        askUser_(TMessageKind::Error, MainTable().Message(QStringLiteral("strsNoDeltaInMB"), language_),
                 QMessageBox::Ok);
    // The questions above let the user disconnect meanwhile.
    if (!Idle())
        return;
    StartProgressJob(TJobRequest{jobUpload, plan.Target, {}, plan.Files}, std::nullopt);
}

void TFormSFTP::CopyToRemovableDrive()
{
    const QString chosen = PickFolder();
    if (chosen.isEmpty())
        return;
    const auto texts = Messages();
    auto mayReplace = [this, texts](const QString &existing) {
        // A line feed, then a carriage return.
        const QString question =
            texts->strsExisteDeja + existing + QStringLiteral("\n\r") + texts->strsRecrire;
        return askUser_(TMessageKind::Warning, question, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    talvo::CopyToRemovableDrive({environment_.accountsFile, environment_.programFile}, chosen, mayReplace);
}

} // namespace talvo
