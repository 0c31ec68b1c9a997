#pragma once
// How one server lookup ended, and what the window shows for it.

#include <QString>

namespace talvo {

enum class LookupResult {
    Answered,       // a reply without "errno": `server` and `accountState` hold what it gave
    Unreachable,    // the service did not answer its address
    MalformedReply, // the reply is not XML
    BadLogin,       // "errno" 1
    BadKey,         // "errno" 2
    ServiceError,   // any other "errno"
    NoReply,        // no reply, an empty one, or none within the time-out
};

struct LookupOutcome {
    LookupResult result = LookupResult::NoReply;
    // The text of the error box to show. Every result but Answered and NoReply
    // shows one; a ServiceError's text is the reply's "lastErrorComment",
    // empty when it has none.
    QString errorText;
    // "serveur" as the reply gave it; empty when it had none.
    QString server;
    // "etat" of the reply ("AC": an active account); empty when it had none.
    QString accountState;

    bool ShowsError() const { return result != LookupResult::Answered && result != LookupResult::NoReply; }
};

} // namespace talvo
