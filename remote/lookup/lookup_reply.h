#pragma once
// Reading the service's reply to an account lookup.

#include "lookup/lookup_outcome.h"

#include <QString>

namespace talvo {

// The reply text made ready for the XML parser. A browser shows an XML reply
// with a header line first and "- " before the "<" of collapsible elements;
// that header line (a first line that is not markup) and those marks go. A
// reply that is plain XML comes back unchanged. Empty when no line is left.
QString XmlFromReplyText(const QString &text);

// The outcome of a reply: not XML, an "errno" (1, 2 or another with its
// "lastErrorComment"), or the "serveur" and "etat" it holds. Elements are
// found by name anywhere in the reply. Error texts come from the message
// catalogue in the current language. NoReply for a reply without lines.
LookupOutcome ReadLookupReply(const QString &text);

} // namespace talvo
