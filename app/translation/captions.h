#pragma once
// Captions that carry the product's names.

#include <QString>

class QWidget;

namespace talvo {

inline constexpr char kExplorerVersion[] = "4.9.9.7";

// Added to the main window's caption; this edition has none.
QString CaptionSuffix();

// The program's name, a blank, the version, a blank and the suffix.
QString MainWindowCaption();

// Fills the "%s" of the captions that hold one with the program's name
// (the USB item of the tools menu). A caption already filled has no "%s"
// left and stays as it is; a retranslation brings the placeholder back.
void UpdateCaptions(QWidget &mainWindow);

} // namespace talvo
