/*
 * Keeps the step counter of a connection test and what its window shows while the test runs.
 * Begin, NextStep, StartAttempt and End each advance the counter, so an answer checked with
 * IsCurrent counts only for the latest step.
 */
#include "options/connection_test_steps.h"

#include <QWidget>

namespace talvo {

TConnectionTestSteps::TConnectionTestSteps(QWidget &window, QWidget &button, std::function<TFormEnCours &()> waiting)
    : window_(window), button_(button), waiting_(std::move(waiting))
{
}

TConnectionTestSteps::~TConnectionTestSteps()
{
    // Destruction ends a wait this test showed but, unlike End, leaves the button and the counter
    // unchanged.
    EndAttempt();
}

int TConnectionTestSteps::Begin()
{
    button_.setEnabled(false);
    return NextStep();
}

int TConnectionTestSteps::NextStep()
{
    return ++number_;
}

int TConnectionTestSteps::StartAttempt(bool showWaiting)
{
    const int number = NextStep();
    window_.setCursor(Qt::WaitCursor);
    if (showWaiting) {
        // shownOn_ is a QPointer, so EndAttempt skips a waiting window that has already been
        // destroyed.
        shownOn_ = &waiting_();
        // The window's own object: a callback never outlives the window.
        ticket_ = shownOn_->StartWaiting(window_, window_, [this, number] {
            if (IsCurrent(number))
                End();
        });
    }
    return number;
}

void TConnectionTestSteps::EndAttempt()
{
    window_.unsetCursor();
    if (shownOn_)
        shownOn_->EndWaiting(ticket_);
    shownOn_ = nullptr;
}

void TConnectionTestSteps::End()
{
    // Advancing the number makes any answer still due to the ended step fail IsCurrent.
    NextStep();
    EndAttempt();
    button_.setEnabled(true);
}

} // namespace talvo
