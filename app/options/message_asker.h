#pragma once
// How a dialog puts a message box to the user and gets the button pressed.
// The program shows the catalogue's boxes modally; tests answer in place of
// the user and see what was asked.

#include "translation/dialog_captions.h"

#include <functional>

namespace talvo {

using TAskUser = std::function<QMessageBox::StandardButton(TMessageKind kind, const QString &text,
                                                           QMessageBox::StandardButtons buttons)>;

// Shows each question as a modal box over `parent` in `language()`.
TAskUser ModalBoxes(QWidget *parent, std::function<Language()> language);

} // namespace talvo
