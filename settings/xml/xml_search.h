#pragma once
// The service's XML replies: parsed with a bound on their nesting, since they
// are outside input, and their fields found by name anywhere in the reply,
// whatever element holds them.

#include <QByteArray>
#include <QDomDocument>
#include <QDomNode>
#include <QString>

namespace talvo {

// Replies hold their fields a few levels down, and the DOM parser's time grows
// steeply with nesting: a reply nested deeper is refused before it is parsed.
inline constexpr int kReplyDepthLimit = 256;

// The reply parsed into `document`; false, with the reason in `message`, when
// it is not XML or its elements nest deeper than kReplyDepthLimit.
bool ParseReply(QDomDocument &document, const QByteArray &reply, QString *message = nullptr);
bool ParseReply(QDomDocument &document, const QString &reply, QString *message = nullptr);

// The first element holding only text, or attribute, of that name below the
// node, depth first in document order; names compared with ASCII letter case
// ignored. A null node when there is none.
QDomNode FindXmlNode(const QDomNode &node, const QString &name);

// Whether an element of that name, whatever it holds, lies below the node
// (names compared as FindXmlNode compares them).
bool HasXmlElement(const QDomNode &node, const QString &name);

} // namespace talvo
