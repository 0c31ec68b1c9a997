#pragma once
// The fields of the service's XML replies are found by name anywhere in the
// reply, whatever element holds them.

#include <QDomNode>
#include <QString>

namespace talvo {

// The first element holding only text, or attribute, of that name below the
// node, depth first in document order; names compared with ASCII letter case
// ignored. A null node when there is none.
QDomNode FindXmlNode(const QDomNode &node, const QString &name);

// Whether an element of that name, whatever it holds, lies below the node
// (names compared as FindXmlNode compares them).
bool HasXmlElement(const QDomNode &node, const QString &name);

} // namespace talvo
