/*
 * Treats the children of one element that carry the item name as a list and gives it list
 * operations. Each operation takes the document lock and collects the matching children in
 * document order before it indexes. Nothing is cached between calls, so an index always refers to
 * the tree as it is at that moment. Insertions go through InsertLocked, which relies on the lock
 * its caller already holds; the add and insert variants differ only in the index and text they
 * pass.
 */
#include "xml/node_collection.h"

#include <stdexcept>

namespace talvo {
namespace {

// Children with other names are skipped, so for children item, other, item the two items get
// indexes 0 and 1.
QList<QDomElement> Items(const QDomElement &parent, const QString &itemName)
{
    QList<QDomElement> items;
    for (QDomElement item = parent.firstChildElement(itemName); !item.isNull();
         item = item.nextSiblingElement(itemName)) {
        items.append(item);
    }
    return items;
}

[[noreturn]] void OutOfRange(int index, qsizetype count)
{
    throw std::out_of_range(
        QStringLiteral("List index out of bounds (%1), %2 items").arg(index).arg(count).toStdString());
}

} // namespace

TXMLNodeCollection::TXMLNodeCollection(std::shared_ptr<XmlDocument> document, QDomElement element,
                                       TextLocale locale, QString itemName)
    : TXMLTypedNode(std::move(document), std::move(element), locale), itemName_(std::move(itemName))
{
}

int TXMLNodeCollection::Count() const
{
    // Counting walks every matching child, so it costs as much as a lookup.
    return Document()->Locked(
        [&](QDomDocument &, QDomElement &) { return int(Items(Element(), itemName_).size()); });
}

QDomElement TXMLNodeCollection::ItemElement(int index) const
{
    return Document()->Locked([&](QDomDocument &, QDomElement &) {
        const QList<QDomElement> items = Items(Element(), itemName_);
        if (index < 0 || index >= items.size()) {
            OutOfRange(index, items.size());
        }
        return items[index];
    });
}

void TXMLNodeCollection::Delete(int index) const
{
    Document()->Locked([&](QDomDocument &, QDomElement &) {
        const QList<QDomElement> items = Items(Element(), itemName_);
        if (index < 0 || index >= items.size()) {
            OutOfRange(index, items.size());
        }
        QDomElement parent = Element();
        // Only the matching element is removed; other children keep their places.
        parent.removeChild(items[index]);
    });
}

void TXMLNodeCollection::Clear() const
{
    Document()->Locked([&](QDomDocument &, QDomElement &) {
        QDomElement parent = Element();
        // All the items are collected before any is removed, so the removals do not disturb the
        // walk over siblings.
        for (const QDomElement &item : Items(parent, itemName_)) {
            parent.removeChild(item);
        }
    });
}

int TXMLNodeCollection::Remove(const TXMLNode &item) const
{
    return Document()->Locked([&](QDomDocument &, QDomElement &) {
        const QList<QDomElement> items = Items(Element(), itemName_);
        // QDomElement equality compares node identity, so an item from another collection or
        // document is not found and -1 is returned.
        const int index = int(items.indexOf(item.Element()));
        if (index >= 0) {
            QDomElement parent = Element();
            parent.removeChild(items[index]);
        }
        return index;
    });
}

// Runs inside a Locked call made by its caller. Taking the lock again here would block, because
// the mutex is not recursive.
QDomElement TXMLNodeCollection::InsertLocked(QDomDocument &dom, int index, const QString &text) const
{
    const QList<QDomElement> items = Items(Element(), itemName_);
    // An index equal to the count is accepted and appends: with 3 items, 3 appends and 4 raises.
    if (index < 0 || index > items.size()) {
        OutOfRange(index, items.size());
    }
    QDomElement item = CreateTextElement(dom, itemName_, text);
    QDomElement parent = Element();
    if (index < items.size()) {
        // The new element takes the given index and pushes later items up by one. An appended item
        // goes after all children, including children with other names.
        parent.insertBefore(item, items[index]);
    } else {
        parent.appendChild(item);
    }
    return item;
}

QDomElement TXMLNodeCollection::AddItem() const
{
    // Empty text leaves the new element with no text node, which reads back as Null.
    return AddItemText({});
}

QDomElement TXMLNodeCollection::InsertItem(int index) const
{
    return InsertItemText(index, {});
}

XmlText TXMLNodeCollection::ItemText(int index) const
{
    return Document()->Locked([&](QDomDocument &, QDomElement &) {
        const QList<QDomElement> items = Items(Element(), itemName_);
        if (index < 0 || index >= items.size()) {
            OutOfRange(index, items.size());
        }
        return ElementText(items[index]);
    });
}

QDomElement TXMLNodeCollection::AddItemText(const QString &text) const
{
    return Document()->Locked([&](QDomDocument &dom, QDomElement &) {
        // The count is taken under the same lock as the insertion, so no other thread can add an
        // item in between.
        return InsertLocked(dom, int(Items(Element(), itemName_).size()), text);
    });
}

QDomElement TXMLNodeCollection::InsertItemText(int index, const QString &text) const
{
    return Document()->Locked(
        [&](QDomDocument &dom, QDomElement &) { return InsertLocked(dom, index, text); });
}

} // namespace talvo
