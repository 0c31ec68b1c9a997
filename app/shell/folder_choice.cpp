/*
 * Turns the system's folder dialog over `parent` into a folder-choosing function.
 */
#include "shell/folder_choice.h"

#include <QFileDialog>

namespace talvo {

TChooseFolder FolderDialogChoice(QWidget *parent)
{
    return [parent](const QString &title) { return QFileDialog::getExistingDirectory(parent, title); };
}

} // namespace talvo
