#pragma once
// The waiting window of a connection test: "Connexion en cours" over a
// gauge that moves while the test runs. It is modal and stays on top, but
// opening it returns at once, so the caller goes on and ends the wait when
// the test ends. The user may close it first: it then finishes with
// kClosedByUser and the caller drops that test's result.

#include "catalogue/language.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QProgressBar;

namespace talvo {

class TBusyGauge;

class TFormEnCours : public QDialog {
    Q_OBJECT
public:
    // The modal result of a window closed by the user while it waited.
    static constexpr int kClosedByUser = 3;

    explicit TFormEnCours(QWidget *parent = nullptr);

    // Names one wait. Several windows share this one, so only the ticket of
    // the wait it shows ends it: a test never closes the window over
    // another test that took it over since.
    using TTicket = quint64;

    // Starts the gauge and shows the window modally above `opener` for one
    // test, taking it over from any earlier wait. When the user closes it
    // before the wait ends, `closedByUser` of the wait shown runs (unless
    // `context` is gone) and that test's result is to be dropped.
    TTicket StartWaiting(QWidget &opener, QObject &context, std::function<void()> closedByUser);
    // Whether it still waits: started and not closed since.
    bool Waiting() const;
    // The test of `ticket` ended: the gauge stops and the window closes
    // (result 0); nothing when it no longer waits for that ticket.
    void EndWaiting(TTicket ticket);
    TBusyGauge &Gauge() const { return *busy_; }
    void Retranslate(Language language);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QProgressBar *gauge_;
    TBusyGauge *busy_;
    TTicket ticket_ = 0;
    QPointer<QObject> closedContext_;
    std::function<void()> closedByUser_;
};

} // namespace talvo
