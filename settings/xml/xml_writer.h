#pragma once
// Writes a document tree as UTF-8 text exactly as it holds it: text with its
// white space, comments, processing instructions and CDATA sections, with
// no indentation added. Attributes come in a fixed order (namespace
// declarations first, then by name) so that saving twice gives the same file.

#include <QByteArray>
#include <QDomDocument>

namespace talvo {

// With the declaration <?xml version="1.0" encoding="UTF-8"?>.
QByteArray WriteXmlDocument(const QDomDocument &dom);

} // namespace talvo
