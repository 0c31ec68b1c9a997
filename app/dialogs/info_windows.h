#pragma once
// The small windows the program shows one of each: the waiting window of a
// connection test, the log window of a failed one and the about box. The
// main window creates them hidden and hands them to the dialogs that test
// connections, so every failed test adds its lines to the same log.

#include "catalogue/language.h"

#include <QObject>

class QWidget;

namespace talvo {

class TFLog;
class TFormAPropos;
class TFormEnCours;

class TInfoWindows : public QObject {
    Q_OBJECT
public:
    explicit TInfoWindows(QWidget &owner);

    TFormEnCours &Waiting() const { return *waiting_; }
    TFLog &Log() const { return *log_; }
    TFormAPropos &About() const { return *about_; }
    void Retranslate(Language language);

private:
    TFormEnCours *waiting_;
    TFLog *log_;
    TFormAPropos *about_;
};

} // namespace talvo
