#pragma once
// How one server lookup ended, and what the window shows for it.

#include <QString>

#include <optional>

namespace talvo {

enum class LookupResult {
    Answered,       // a reply without "errno": `server` and `accountState` hold what it gave
    Unreachable,    // the service did not answer its address
    MalformedReply, // the reply is not XML
    BadLogin,       // "errno" 1
    BadKey,         // "errno" 2
    ServiceError,   // any other "errno"
    NoReply,        // no reply, or an empty one
    TimedOut,       // no reply within the time-out; the request was stopped
};

struct LookupOutcome {
    LookupResult result = LookupResult::NoReply;
    // The text of the error box to show (see ShowsError); a ServiceError's
    // text is the reply's "lastErrorComment", empty when it has none.
    QString errorText;
    // "serveur" as the reply gave it; empty when it had none.
    QString server;
    // "etat" of the reply ("AC": an active account). None when the reply has
    // no "etat"; an empty text when it has one without text, which is not "AC".
    std::optional<QString> accountState;

    // Whether the outcome carries an error text to show: a reply that never
    // came, in time or at all, has none (each window decides what a
    // time-out shows).
    bool ShowsError() const
    {
        return result != LookupResult::Answered && result != LookupResult::NoReply &&
               result != LookupResult::TimedOut;
    }
};

// The account's state once the lookup answered: the reply's "etat" when it
// has one, even an empty one, else the state the caller held before.
inline QString AccountStateAfter(const LookupOutcome &outcome, const QString &before)
{
    return outcome.accountState.value_or(before);
}

} // namespace talvo
