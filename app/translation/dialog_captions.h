#pragma once
// Message boxes with the catalogue's dialog captions: the title and the
// buttons' texts in the active language.

#include "catalogue/language.h"

#include <QMessageBox>
#include <QString>

namespace talvo {

enum class TMessageKind { Error, Warning, Information, Confirm };

// The standard name of a button in the catalogue ("OK", "No To All", ...).
QString DialogCaptionName(QMessageBox::StandardButton button);

// A box of `kind` with `buttons`, titled and labelled from the catalogue.
// The caller shows it (exec or open).
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget *parent, TMessageKind kind, const QString &text,
                                            QMessageBox::StandardButtons buttons, Language language);

} // namespace talvo
