#include "xml/xml_search.h"

#include <QDomElement>
#include <QStringList>
#include <QTextStream>
#include <QXmlStreamReader>

namespace talvo {
namespace {

bool SameName(const QString &a, const QString &b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
        if (upper(x) != upper(y)) {
            return false;
        }
    }
    return true;
}

// An element whose content is text alone.
bool IsTextElement(const QDomNode &node)
{
    if (!node.isElement() || !node.hasChildNodes()) {
        return false;
    }
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isText()) {
            return false;
        }
    }
    return true;
}

// False when an element lies deeper than the limit. A text that is not XML
// passes: the parser refuses it with its own message.
template <class Text> bool WithinDepthLimit(const Text &reply)
{
    QXmlStreamReader reader(reply);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > kReplyDepthLimit) {
            return false;
        }
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return true;
}

// The element's attribute names, in one pass over them. QDomNamedNodeMap's
// item(i) walks the attribute table from its start each time (Qt 6.4), and
// QXmlStreamReader compares each attribute with every one before it: either
// makes a walk over many attributes quadratic. Written out, an element without
// its children is `<name a="value" b="value"/>`, a blank before each attribute
// and every '"' of a value escaped, so the names are read off that text.
QStringList AttributeNames(const QDomElement &element)
{
    QStringList names;
    if (!element.hasAttributes()) {
        return names;
    }
    QString written;
    QTextStream out(&written);
    element.cloneNode(false).save(out, 0);
    out.flush();
    for (qsizetype blank = written.indexOf(u' '); blank > 0 && written[blank] == u' ';) {
        const qsizetype equals = written.indexOf(u'=', blank);
        names.append(written.sliced(blank + 1, equals - blank - 1));
        const qsizetype closingQuote = written.indexOf(u'"', equals + 2);
        blank = closingQuote + 1;
    }
    return names;
}

template <class Text> bool Parse(QDomDocument &document, const Text &reply, QString *message)
{
    if (!WithinDepthLimit(reply)) {
        if (message) {
            *message = QStringLiteral("elements nested deeper than %1 levels").arg(kReplyDepthLimit);
        }
        return false;
    }
    return bool(document.setContent(reply, message));
}

} // namespace

bool ParseReply(QDomDocument &document, const QByteArray &reply, QString *message)
{
    return Parse(document, reply, message);
}

bool ParseReply(QDomDocument &document, const QString &reply, QString *message)
{
    return Parse(document, reply, message);
}

QDomNode FindXmlNode(const QDomNode &node, const QString &name)
{
    if (IsTextElement(node) && SameName(node.nodeName(), name)) {
        return node;
    }
    QDomElement element = node.toElement();
    for (const QString &attribute : AttributeNames(element)) {
        if (SameName(attribute, name)) {
            return element.attributeNode(attribute);
        }
    }
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QDomNode found = FindXmlNode(child, name);
        if (!found.isNull()) {
            return found;
        }
    }
    return {};
}

bool HasXmlElement(const QDomNode &node, const QString &name)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if ((child.isElement() && SameName(child.nodeName(), name)) || HasXmlElement(child, name)) {
            return true;
        }
    }
    return false;
}

} // namespace talvo
