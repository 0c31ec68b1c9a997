#pragma once
// An element whose children of one item name form a list, in document
// order, indexed from 0. Other children are carried untouched. Indexes
// outside the list raise std::out_of_range.

#include "xml/typed_node.h"

#include <QString>

namespace talvo {

class TXMLNodeCollection : public TXMLTypedNode {
public:
    TXMLNodeCollection(std::shared_ptr<XmlDocument> document, QDomElement element, TextLocale locale,
                       QString itemName);

    int Count() const;
    void Delete(int index) const;
    void Clear() const;
    // The index the item had, -1 when it is not in the list.
    int Remove(const TXMLNode &item) const;

protected:
    QDomElement ItemElement(int index) const;
    // A new empty item appended, or inserted before the item at index
    // (index == Count() appends).
    QDomElement AddItem() const;
    QDomElement InsertItem(int index) const;
    // Plain items hold a text.
    XmlText ItemText(int index) const;
    QDomElement AddItemText(const QString &text) const;
    QDomElement InsertItemText(int index, const QString &text) const;

    template <class Item> Item Bind(QDomElement element) const
    {
        return Item(Document(), std::move(element), Locale());
    }

private:
    QDomElement InsertLocked(QDomDocument &dom, int index, const QString &text) const;

    QString itemName_;
};

// A collection whose items are bound to one binding class.
template <class Item> class TXMLTypedCollection : public TXMLNodeCollection {
public:
    using TXMLNodeCollection::TXMLNodeCollection;

    Item Get(int index) const { return Bind<Item>(ItemElement(index)); }
    Item Add() const { return Bind<Item>(AddItem()); }
    Item Insert(int index) const { return Bind<Item>(InsertItem(index)); }
};

} // namespace talvo
