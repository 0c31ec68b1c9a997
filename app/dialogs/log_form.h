#pragma once
// The log window of a failed connection test: fixed hints about what to
// check, and the test's log lines below them. Each failed test appends its
// lines; "Fermer" empties them and closes the window. Not modal.

#include "catalogue/language.h"

#include <QDialog>

class QPlainTextEdit;

namespace talvo {

class TFLog : public QDialog {
    Q_OBJECT
public:
    explicit TFLog(QWidget *parent = nullptr);

    void AppendLines(const QStringList &lines);
    QStringList Lines() const;
    // Shows the window in front of `opener`, without waiting for it: it
    // takes input while a modal opener is open.
    void ShowLog(QWidget &opener);
    void Retranslate(Language language);

private:
    void CloseAndEmpty();

    QPlainTextEdit *memo_;
};

} // namespace talvo
