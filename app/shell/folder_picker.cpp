/*
 * Shows the picker's folder dialog, opened on the remembered folder, and gives the picker's title
 * from the main window's table.
 */
#include "shell/folder_picker.h"

#include "shell/folder_dialog.h"
#include "translation/window_tables.h"

#include <QFileDialog>

namespace talvo {

QString FolderPickerTitle(Language language)
{
    return MainWindowTable().Text(EntryKind::OtherStrings,
                                  QStringLiteral("spSkinSelectDirectoryDialog1.windowTitle"), language);
}

QString TDialogFolderPicker::BrowseForFolder(const QString &title)
{
    // The pick does not change the remembered folder; callers move it with SetDirectory.
    const std::unique_ptr<QFileDialog> dialog = MakeFolderDialog(owner_, title, Directory());
    if (dialog->exec() != QDialog::Accepted)
        return {};
    // Empty when the dialog accepted with no selection.
    return dialog->selectedFiles().value(0);
}

} // namespace talvo
