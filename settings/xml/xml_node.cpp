/*
 * Gives binding classes locked access to the text of an element's children and attributes in a
 * shared XmlDocument. Reads create a missing child or attribute, so a first read leaves an empty
 * node in the tree that the next save writes out. ElementText sorts an element's content into
 * three states: a value, empty (Null), or unreadable when it holds anything besides text. Every
 * name and text stored into or read from the tree goes through Detached.
 */
#include "xml/xml_node.h"

namespace talvo {
namespace {

QDomElement FirstChildOrAppend(QDomDocument &dom, QDomElement &parent, const QString &name)
{
    // Only the first child with the name is used; later children with the same name are never read
    // or written.
    QDomElement child = parent.firstChildElement(name);
    if (child.isNull()) {
        child = dom.createElement(Detached(name));
        parent.appendChild(child);
    }
    return child;
}

void ReplaceElementText(QDomDocument &dom, QDomElement &element, const QString &text)
{
    // Every child is removed, elements and comments included, so the element ends holding at most
    // one text node.
    while (element.hasChildNodes()) {
        element.removeChild(element.firstChild());
    }
    // Empty text leaves the element with no children, which ElementText reads as Null.
    if (!text.isEmpty()) {
        element.appendChild(dom.createTextNode(Detached(text)));
    }
}

} // namespace

QString Detached(const QString &text)
{
    // The pointer-and-size constructor copies the characters, so the result shares no data with
    // the argument; empty text becomes a default QString.
    return text.isEmpty() ? QString() : QString(text.constData(), text.size());
}

QDomElement CreateTextElement(QDomDocument &dom, const QString &name, const QString &text)
{
    QDomElement element = dom.createElement(Detached(name));
    ReplaceElementText(dom, element, text);
    return element;
}

XmlText ElementText(const QDomElement &element)
{
    XmlText result;
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // Any other child, such as an element, comment or processing instruction, makes the whole
        // element Unreadable: <a>x<!--c-->y</a> has no value.
        if (!node.isText()) { // CDATA sections are text nodes too
            return {XmlText::State::Unreadable, {}};
        }
        // Adjacent pieces are joined, so a text "a" followed by a CDATA section "b" reads as "ab".
        result.text += node.nodeValue();
    }
    result.text = Detached(result.text);
    // White space counts as a value; only an element with no text at all is Null.
    result.state = result.text.isEmpty() ? XmlText::State::Null : XmlText::State::Value;
    return result;
}

TXMLNode::TXMLNode(std::shared_ptr<XmlDocument> document, QDomElement element)
    : document_(std::move(document)), element_(std::move(element))
{
}

XmlText TXMLNode::ReadChildText(const QString &name) const
{
    // The list holds exactly one name, so front() always exists.
    return ReadChildTexts({name}).front();
}

void TXMLNode::WriteChildText(const QString &name, const QString &text) const
{
    WriteChildTexts({{name, text}});
}

QList<XmlText> TXMLNode::ReadChildTexts(const QStringList &names) const
{
    // All the names are read under one acquisition of the lock, so no writer can change the tree
    // between them.
    return document_->Locked([&](QDomDocument &dom, QDomElement &) {
        QDomElement parent = element_;
        QList<XmlText> texts;
        for (const QString &name : names) {
            texts.append(ElementText(FirstChildOrAppend(dom, parent, name)));
        }
        return texts;
    });
}

void TXMLNode::WriteChildTexts(const QList<std::pair<QString, QString>> &namesAndTexts) const
{
    document_->Locked([&](QDomDocument &dom, QDomElement &) {
        QDomElement parent = element_;
        for (const auto &[name, text] : namesAndTexts) {
            QDomElement child = FirstChildOrAppend(dom, parent, name);
            ReplaceElementText(dom, child, text);
        }
    });
}

XmlText TXMLNode::ReadAttributeText(const QString &name) const
{
    return document_->Locked([&](QDomDocument &, QDomElement &) {
        QDomElement element = element_;
        if (!element.hasAttribute(name)) {
            // A missing attribute is added with empty text, just as a missing child element is
            // created on read.
            element.setAttribute(Detached(name), QString());
        }
        const QString text = Detached(element.attribute(name));
        // An absent attribute and an empty one both read as Null.
        return XmlText{text.isEmpty() ? XmlText::State::Null : XmlText::State::Value, text};
    });
}

void TXMLNode::WriteAttributeText(const QString &name, const QString &text) const
{
    document_->Locked([&](QDomDocument &, QDomElement &) {
        QDomElement element = element_;
        element.setAttribute(Detached(name), Detached(text));
    });
}

QDomElement TXMLNode::ChildElement(const QString &name) const
{
    return document_->Locked([&](QDomDocument &dom, QDomElement &) {
        QDomElement parent = element_;
        // A missing child is created, so the returned element is never null.
        return FirstChildOrAppend(dom, parent, name);
    });
}

} // namespace talvo
