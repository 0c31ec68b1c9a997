#pragma once
// How the main window asks for a local folder. The program shows the
// system's folder dialog; tests choose in the user's place.

#include <QString>

#include <functional>

class QWidget;

namespace talvo {

// The chosen folder, or empty when the user chose none.
using TChooseFolder = std::function<QString(const QString &title)>;

// The system's folder dialog over `parent`.
TChooseFolder FolderDialogChoice(QWidget *parent);

} // namespace talvo
