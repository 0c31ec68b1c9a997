/*
 * Implements the typed reads and writes of settings values on top of TXMLNode's text access to
 * child elements and attributes. Each Read fetches the text of the named child or attribute, which
 * creates it when it is absent, and converts it with a parser. A value without text, or one whose
 * parser returns nothing, gives the constant's default. Each Write formats the value and stores it
 * as the whole text. Reals and dates are parsed and formatted with the node's locale.
 */
#include "xml/typed_node.h"

#include "dates/xml_date_text.h"
#include "xml/xml_values.h"

namespace talvo {
namespace {

// The parser returns an optional, so a failed conversion falls back through value_or and never
// raises.
template <class Parser, class Value> Value ReadConverted(const XmlText &text, Parser parse, Value fallback)
{
    if (!text.HasValue()) {
        return fallback;
    }
    return parse(text.text).value_or(fallback);
}

QString Name(const char *name)
{
    // Names are plain C strings converted as Latin-1.
    return QString::fromLatin1(name);
}

} // namespace

TXMLTypedNode::TXMLTypedNode(std::shared_ptr<XmlDocument> document, QDomElement element, TextLocale locale)
    : TXMLNode(std::move(document), std::move(element)), locale_(locale)
{
}

bool TXMLTypedNode::Read(const BoolElement &element) const
{
    return ReadConverted(ReadChildText(Name(element.name)), ParseXmlBool, element.fallback);
}

std::int32_t TXMLTypedNode::Read(const IntElement &element) const
{
    return ReadConverted(ReadChildText(Name(element.name)), ParseXmlInt, element.fallback);
}

std::int64_t TXMLTypedNode::Read(const Int64Element &element) const
{
    return ReadConverted(ReadChildText(Name(element.name)), ParseXmlInt64, element.fallback);
}

double TXMLTypedNode::Read(const RealElement &element) const
{
    const auto parse = [this](const QString &text) { return ParseXmlReal(text, locale_); };
    return ReadConverted(ReadChildText(Name(element.name)), parse, element.fallback);
}

QString TXMLTypedNode::Read(const TextElement &element) const
{
    const XmlText text = ReadChildText(Name(element.name));
    // The default is a C string too, converted the same way.
    return text.HasValue() ? text.text : Name(element.fallback);
}

TDateTime TXMLTypedNode::Read(const DateElement &element) const
{
    const XmlText text = ReadChildText(Name(element.name));
    if (text.HasValue()) {
        // The parse result is returned as it is. The date default is used only when there is no
        // text at all.
        return ParseXmlDateTime(text.text, locale_);
    }
    // DateDefault::Now reads the clock at each call, so two reads of a missing date can differ.
    return element.fallback == DateDefault::Now ? NowLocal() : 0;
}

QString TXMLTypedNode::Read(const TextAttribute &attribute) const
{
    // Text attributes have no default: an absent or empty attribute reads as empty text.
    return ReadAttributeText(Name(attribute.name)).text;
}

bool TXMLTypedNode::Read(const BoolAttribute &attribute) const
{
    return ReadConverted(ReadAttributeText(Name(attribute.name)), ParseXmlBool, attribute.fallback);
}

void TXMLTypedNode::Write(const BoolElement &element, bool value) const
{
    WriteChildText(Name(element.name), FormatXmlBool(value));
}

void TXMLTypedNode::Write(const IntElement &element, std::int32_t value) const
{
    // QString::number writes plain decimal digits with no locale grouping, the form the integer
    // parsers read back.
    WriteChildText(Name(element.name), QString::number(value));
}

void TXMLTypedNode::Write(const Int64Element &element, std::int64_t value) const
{
    WriteChildText(Name(element.name), QString::number(value));
}

void TXMLTypedNode::Write(const RealElement &element, double value) const
{
    WriteChildText(Name(element.name), FormatXmlReal(value, locale_));
}

void TXMLTypedNode::Write(const TextElement &element, const QString &value) const
{
    WriteChildText(Name(element.name), value);
}

void TXMLTypedNode::Write(const DateElement &element, TDateTime value) const
{
    WriteChildText(Name(element.name), FormatXmlDateTime(value, locale_));
}

void TXMLTypedNode::Write(const TextAttribute &attribute, const QString &value) const
{
    WriteAttributeText(Name(attribute.name), value);
}

void TXMLTypedNode::Write(const BoolAttribute &attribute, bool value) const
{
    WriteAttributeText(Name(attribute.name), FormatXmlBool(value));
}

} // namespace talvo
