#include "xml/xml_search.h"

#include <QDomNamedNodeMap>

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

} // namespace

QDomNode FindXmlNode(const QDomNode &node, const QString &name)
{
    if (IsTextElement(node) && SameName(node.nodeName(), name)) {
        return node;
    }
    const QDomNamedNodeMap attributes = node.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        if (SameName(attributes.item(i).nodeName(), name)) {
            return attributes.item(i);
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
