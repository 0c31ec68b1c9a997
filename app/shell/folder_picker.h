#pragma once
// The folder picker of the restore and of the removable-drive copy: the
// folder dialog behind an interface, so that tests answer it.
// It remembers the folder the next pick starts from.

#include "catalogue/language.h"

#include <QString>

class QWidget;

namespace talvo {

class TFolderPicker {
public:
    virtual ~TFolderPicker() = default;
    // The chosen folder; empty when the pick was cancelled.
    virtual QString BrowseForFolder(const QString &title) = 0;

    const QString &Directory() const { return directory_; }
    void SetDirectory(const QString &directory) { directory_ = directory; }

private:
    QString directory_;
};

// File-system folders only, in the dialog of MakeFolderDialog.
class TDialogFolderPicker : public TFolderPicker {
public:
    explicit TDialogFolderPicker(QWidget &owner) : owner_(owner) {}
    QString BrowseForFolder(const QString &title) override;

private:
    QWidget &owner_;
};

// "Choisissez le dossier de destination" in `language`.
QString FolderPickerTitle(Language language);

} // namespace talvo
