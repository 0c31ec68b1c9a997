// The service's reply to a sign-up, as the web client hands it over (UTF-8
// text): only a success carries an account, and the reply is told apart
// exactly as the server lookup tells the same text apart.

#include "lookup/lookup_reply.h"
#include "lookup/sign_up.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace talvo;
using Result = SignUpOutcome::Result;

// The lookup's result for the same reply.
LookupResult LookupCounterpart(Result result)
{
    switch (result) {
    case Result::Created:
        return LookupResult::Answered;
    case Result::MailTaken:
        return LookupResult::BadLogin;
    case Result::CreationFailed:
        return LookupResult::BadKey;
    case Result::OtherError:
        return LookupResult::ServiceError;
    case Result::Malformed:
        return LookupResult::MalformedReply;
    case Result::NoText:
        return LookupResult::NoReply;
    }
    std::abort();
}

bool Consistent(const SignUpOutcome &outcome)
{
    const bool noAccount = !outcome.login && !outcome.password && !outcome.server;
    switch (outcome.result) {
    case Result::Created:
        return outcome.parserMessage.isEmpty();
    case Result::Malformed:
        return noAccount && !outcome.parserMessage.isEmpty();
    default:
        return noAccount && outcome.parserMessage.isEmpty();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const SignUpOutcome outcome = ReadSignUpReply(text);
    if (!Consistent(outcome))
        std::abort();
    const LookupOutcome lookup = ReadLookupReply(text);
    if (lookup.result != LookupCounterpart(outcome.result))
        std::abort();
    if (outcome.result == Result::Created && outcome.server.value_or(QString()) != lookup.server)
        std::abort();
    return 0;
}
