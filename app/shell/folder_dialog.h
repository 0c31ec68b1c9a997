#pragma once
// The folder dialog of the folder picker: Qt's and not the desktop's, so
// that it speaks the program's language (FollowQtTexts) whatever the
// desktop's, laid out so that no text of it is cut.

#include <QString>

#include <memory>

class QFileDialog;
class QWidget;

namespace talvo {

// Opened on `directory`, folders only. It shows each folder's name and date
// only: the size of a folder is empty and its type always "Folder". The date
// column holds a whole date of the system's locale and its caption, the
// side bar its places' names.
std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget &owner, const QString &title, const QString &directory);

} // namespace talvo
