#pragma once
// The base of every typed binding: one element of a shared document. A
// lookup by name returns the first child element of that name and, when
// there is none, appends an empty one; so a document saved after use holds
// every element the program read. Each call takes the document's lock once.

#include "xml/xml_document.h"

#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

namespace talvo {

// An element's or attribute's text as the readers see it.
struct XmlText {
    enum class State {
        Value,      // non-empty text
        Null,       // empty or just created
        Unreadable, // the element holds something other than text
    };
    State state = State::Null;
    QString text;

    bool HasValue() const { return state == State::Value; }
};

class TXMLNode {
public:
    TXMLNode(std::shared_ptr<XmlDocument> document, QDomElement element);

    const QDomElement &Element() const { return element_; }
    const std::shared_ptr<XmlDocument> &Document() const { return document_; }

protected:
    XmlText ReadChildText(const QString &name) const;
    void WriteChildText(const QString &name, const QString &text) const;
    // Several values read or written under one hold of the lock, so that the
    // two forms of a password never come from two different writes.
    QList<XmlText> ReadChildTexts(const QStringList &names) const;
    void WriteChildTexts(const QList<std::pair<QString, QString>> &namesAndTexts) const;
    XmlText ReadAttributeText(const QString &name) const;
    void WriteAttributeText(const QString &name, const QString &text) const;
    // The child element of that name, created empty when missing.
    QDomElement ChildElement(const QString &name) const;

private:
    std::shared_ptr<XmlDocument> document_;
    QDomElement element_;
};

// For callers already holding the document's lock. Texts cross the lock
// only as copies of their own: Qt shares string buffers between copies,
// and a buffer shared between the tree and a caller would be released by
// two threads, one of them outside the lock.
QString Detached(const QString &text);
XmlText ElementText(const QDomElement &element);
// A new item element holding the text (none when empty).
QDomElement CreateTextElement(QDomDocument &dom, const QString &name, const QString &text);

} // namespace talvo
