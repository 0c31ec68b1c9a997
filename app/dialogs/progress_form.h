#pragma once
// The progress window of the restore, delete and upload jobs: the job's log
// lines and its caption. "Annuler" and the window's close box both ask the
// linked job to stop; the close box never closes it (the main window hides
// it when the job ends).

#include "catalogue/language.h"

#include <QDialog>

#include <functional>

class QListWidget;

namespace talvo {

class TFormProgressSFTP : public QDialog {
    Q_OBJECT
public:
    explicit TFormProgressSFTP(QWidget *parent = nullptr);

    // The running job's stop request; an empty one unlinks the window.
    void SetStopRequest(std::function<void()> stopRequest);
    // A new job: the list emptied.
    void ClearLines();
    // Appends the line and selects it, so the newest line stays in view.
    void AddLine(const QString &line);
    // The part of the caption up to and including the first "-" and the one
    // character after it, followed by `count`; nothing without a "-".
    void ShowFileCount(const QString &count);
    void Retranslate(Language language);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void RequestStop() const;

    QListWidget *lines_;
    std::function<void()> stopRequest_;
};

} // namespace talvo
