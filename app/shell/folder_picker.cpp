#include "shell/folder_picker.h"

#include <QFileDialog>

namespace talvo {

QString TDialogFolderPicker::BrowseForFolder(const QString &title)
{
    return QFileDialog::getExistingDirectory(&owner_, title, Directory(), QFileDialog::ShowDirsOnly);
}

} // namespace talvo
