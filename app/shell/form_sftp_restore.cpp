// The main window's restore commands and its date filter: the restore of the
// selected rows into a folder the user picks, the same after a new choice of
// filter, and a new listing of the shown folder through a new filter.
#include "shell/form_sftp.h"

#include "browse/browse_steps.h"
#include "browse/browse_view.h"
#include "browse/version_list_view.h"
#include "dialogs/filter_dates_form.h"
#include "shell/folder_picker.h"
#include "translation/dialog_captions.h"

#include "catalogue/catalogue_format.h"
#include "files/folder_write_check.h"
#include "jobs/date_filter_range.h"

#include <QAbstractItemView>
#include <QFile>
#include <QMenu>

namespace talvo {

namespace {

TDateTime DayOf(const QDate &date)
{
    return EncodeDateChecked(static_cast<std::uint16_t>(date.year()),
                             static_cast<std::uint16_t>(date.month()),
                             static_cast<std::uint16_t>(date.day()));
}

} // namespace

void TFormSFTP::BuildRestoreCommands()
{
    folderPicker_ = std::make_unique<TDialogFolderPicker>(*this);
    filterDates_ = new TFFiltreDates(this);
    // Rcuprer1, Rcupreravecunfiltre1, Restaurer1, Restaureravecfiltre1, in any order.
    for (QAction *item : menus_.restoreItems) {
        const bool withFilter = item->objectName().contains(QStringLiteral("filtre"));
        connect(item, &QAction::triggered, this,
                withFilter ? &TFormSFTP::RestoreWithFilterCommand : &TFormSFTP::RestoreCommand);
    }
    for (const char *name : {"Filtrerpardate1", "Filtrerpardate2"})
        connect(findChild<QAction *>(QLatin1String(name)), &QAction::triggered, this,
                &TFormSFTP::FilterByDateCommand);

    QAbstractItemView &view = *list_->CurrentView();
    connect(view.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFormSFTP::UpdateRestoreItems);
    connect(view.model(), &QAbstractItemModel::modelReset, this, &TFormSFTP::UpdateRestoreItems);
    connect(menus_.list, &QMenu::aboutToShow, this, &TFormSFTP::UpdateRestoreItems);
    UpdateRestoreItems();
}

void TFormSFTP::UpdateRestoreItems()
{
    const bool rowSelected = !list_->SelectedRows().empty();
    for (QAction *item : menus_.restoreItems)
        item->setEnabled(rowSelected);
}

void TFormSFTP::SetFolderPicker(std::unique_ptr<TFolderPicker> picker)
{
    folderPicker_ = std::move(picker);
}

QString TFormSFTP::PickFolder()
{
    return folderPicker_->BrowseForFolder(FolderPickerTitle(language_));
}

bool TFormSFTP::Idle() const
{
    // A disconnect asked for leaves the window connected until the worker
    // has ended; no command starts on it meanwhile.
    return connected_ && browser_ && !browser_->Terminated() && PendingStep() == stepIdle;
}

std::vector<TElSftpFileInfo> TFormSFTP::SelectedEntries() const
{
    std::vector<TElSftpFileInfo> entries;
    for (const TSmall *row : list_->SelectedRows())
        if (row->Entry)
            entries.push_back(*row->Entry);
    return entries;
}

void TFormSFTP::RestoreCommand()
{
    if (!Idle())
        return;
    // Taken before the picker: the list may be emptied while it is open.
    std::vector<TElSftpFileInfo> selection = SelectedEntries();
    const QString folder = PickFolder();
    if (folder.isEmpty() || !Idle())
        return;
    if (!FolderAcceptsFiles(QFile::encodeName(folder).toStdString())) {
        ShowBox(TMessageKind::Error, FormatCatalogueText(Lang()(QStringLiteral("strsNowriteDir")), {folder}));
        return;
    }
    folderPicker_->SetDirectory(folder);
    if (selection.empty())
        return;
    StartProgressJob(TJobRequest{jobRestore, folder, std::move(selection), {}},
                     Lang()(QStringLiteral("strsProgressionAction")));
}

void TFormSFTP::RestoreWithFilterCommand()
{
    if (AskDateFilter())
        RestoreCommand();
}

void TFormSFTP::FilterByDateCommand()
{
    // The filter changes even when no listing can follow.
    if (!AskDateFilter() || !Idle())
        return;
    browse_->Steps().JobStarted(stepChangedDir);
    StartNavigation(TJobRequest{jobChangeDir, QStringLiteral("."), {}, {}});
}

bool TFormSFTP::AskDateFilter()
{
    if (filterDates_->exec() != TFFiltreDates::kResultOk)
        return false;
    dateFilter_.Publish(ChooseDateFilter(dateFilter_.Read(), filterDates_->ItemIndex(), NowLocal(),
                                         DayOf(filterDates_->DateFrom()), DayOf(filterDates_->DateTo())));
    return true;
}

} // namespace talvo
