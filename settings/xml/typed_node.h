#pragma once
// The typed-element read rule and the element write rule, stated once for
// every document. A binding describes each value by a small constant (name,
// type, default) and reads it through Read():
//   - a missing element is created empty and reads as its default;
//   - an empty element, one holding more than text, or a text that does not
//     convert reads as the default, except date-times, whose unreadable
//     text reads as 0;
//   - getters never raise; writers raise on a failure of the document.

#include "dates/date_time.h"
#include "dates/text_locale.h"
#include "xml/xml_node.h"

#include <cstdint>

namespace talvo {

struct BoolElement {
    const char *name;
    bool fallback;
};
struct IntElement {
    const char *name;
    std::int32_t fallback;
};
struct Int64Element {
    const char *name;
    std::int64_t fallback;
};
struct RealElement {
    const char *name;
    double fallback;
};
struct TextElement {
    const char *name;
    const char *fallback;
};
enum class DateDefault { Zero, Now };
struct DateElement {
    const char *name;
    DateDefault fallback;
};
// Attributes follow the same rule.
struct TextAttribute {
    const char *name;
};
struct BoolAttribute {
    const char *name;
    bool fallback;
};

class TXMLTypedNode : public TXMLNode {
public:
    TXMLTypedNode(std::shared_ptr<XmlDocument> document, QDomElement element, TextLocale locale);

protected:
    bool Read(const BoolElement &element) const;
    std::int32_t Read(const IntElement &element) const;
    std::int64_t Read(const Int64Element &element) const;
    double Read(const RealElement &element) const;
    QString Read(const TextElement &element) const;
    TDateTime Read(const DateElement &element) const;
    QString Read(const TextAttribute &attribute) const;
    bool Read(const BoolAttribute &attribute) const;

    void Write(const BoolElement &element, bool value) const;
    void Write(const IntElement &element, std::int32_t value) const;
    void Write(const Int64Element &element, std::int64_t value) const;
    void Write(const RealElement &element, double value) const;
    void Write(const TextElement &element, const QString &value) const;
    void Write(const DateElement &element, TDateTime value) const;
    void Write(const TextAttribute &attribute, const QString &value) const;
    void Write(const BoolAttribute &attribute, bool value) const;

    const TextLocale &Locale() const { return locale_; }

private:
    TextLocale locale_;
};

} // namespace talvo
