#pragma once
// What a window shows while its connection test runs, and the numbering that
// drops the answers of a step that is no longer current: the test button is
// off from the start to the end; while an attempt runs the cursor waits and,
// when asked, the program's shared waiting window shows. Closing that window
// ends the test. The window is closed only for the wait this test started,
// never over another window's test that took it over.

#include "dialogs/en_cours_form.h"

#include <QPointer>

#include <functional>

class QWidget;

namespace talvo {

class TConnectionTestSteps {
public:
    // `waiting` gives the waiting window to use when an attempt starts.
    TConnectionTestSteps(QWidget &window, QWidget &button, std::function<TFormEnCours &()> waiting);
    ~TConnectionTestSteps();
    TConnectionTestSteps(const TConnectionTestSteps &) = delete;
    TConnectionTestSteps &operator=(const TConnectionTestSteps &) = delete;

    // The test starts: the button is off until End. Returns the number of
    // its first step (a lookup, say).
    int Begin();
    // A step without anything shown: only its number changes.
    int NextStep();
    // An attempt starts: the cursor waits and, with `showWaiting`, the
    // waiting window shows until EndAttempt. Returns the attempt's number.
    int StartAttempt(bool showWaiting);
    // The attempt answered: the cursor and the waiting window go back.
    void EndAttempt();
    // Whether an answer to step `number` still counts.
    bool IsCurrent(int number) const { return number == number_; }
    // The test is over or dropped: later answers are dropped, and cursor,
    // button and waiting window are as before the test.
    void End();

private:
    QWidget &window_;
    QWidget &button_;
    std::function<TFormEnCours &()> waiting_;
    QPointer<TFormEnCours> shownOn_;
    TFormEnCours::TTicket ticket_ = 0;
    int number_ = 0;
};

} // namespace talvo
