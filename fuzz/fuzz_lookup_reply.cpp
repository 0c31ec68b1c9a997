// The service's reply to a server lookup, as the web client hands it over
// (UTF-8 text): every reply gives one consistent outcome, and the header line
// of a browser's XML view changes nothing.

#include "catalogue/global_messages.h"
#include "lookup/lookup_reply.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace talvo;

bool SameOutcome(const LookupOutcome &a, const LookupOutcome &b)
{
    return a.result == b.result && a.errorText == b.errorText && a.server == b.server &&
           a.accountState == b.accountState;
}

bool Consistent(const LookupOutcome &outcome, const QString &xml)
{
    const auto messages = Messages();
    const bool answered = outcome.result == LookupResult::Answered;
    if ((outcome.result == LookupResult::NoReply) != xml.isEmpty())
        return false;
    if (!answered && !(outcome.server.isEmpty() && !outcome.accountState))
        return false;
    switch (outcome.result) {
    case LookupResult::Answered:
    case LookupResult::NoReply:
        return outcome.errorText.isEmpty();
    case LookupResult::BadLogin:
        return outcome.errorText == messages->strsBadLogin;
    case LookupResult::BadKey:
        return outcome.errorText == messages->strsBadKey;
    case LookupResult::MalformedReply:
        return outcome.errorText.startsWith(messages->strsXMLMalForme + QStringLiteral(": "));
    case LookupResult::ServiceError:
        return true;
    case LookupResult::Unreachable:
    case LookupResult::TimedOut:
        return false;
    }
    return false;
}

bool FirstLineIsMarkup(const QString &text)
{
    return text.section(u'\n', 0, 0).section(u'\r', 0, 0).trimmed().startsWith(u'<');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString xml = XmlFromReplyText(text);
    if (xml.contains(u'\r'))
        std::abort();
    const LookupOutcome outcome = ReadLookupReply(text);
    if (!Consistent(outcome, xml))
        std::abort();
    if (FirstLineIsMarkup(text) &&
        !SameOutcome(outcome, ReadLookupReply(QStringLiteral("Header of the view\n") + text)))
        std::abort();
    return 0;
}
