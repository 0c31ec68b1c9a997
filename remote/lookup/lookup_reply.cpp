/*
 * Turns the text of an account-lookup reply into a LookupOutcome. Browser-display marks are
 * stripped first, then the text is parsed as XML. An "errno" element or attribute maps to an error
 * outcome; otherwise "serveur" and "etat" are read. Nodes are found by name anywhere in the
 * document, and NodeText reads an attribute's value or an element's text alike.
 */
#include "lookup/lookup_reply.h"

#include "catalogue/global_messages.h"
#include "xml/xml_search.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QStringList>

namespace talvo {
namespace {

QString NodeText(const QDomNode &node)
{
    return node.isAttr() ? node.toAttr().value() : node.toElement().text();
}

QString FieldText(const QDomDocument &reply, const QString &name)
{
    return NodeText(FindXmlNode(reply, name));
}

// "etat" as found, else an empty text when the reply holds an "etat"
// element without text: the account's state is then known to be empty.
std::optional<QString> StateText(const QDomDocument &reply)
{
    // Three states come out: the found node's text, an empty text for an "etat" element
    // FindXmlNode does not return, or none when no "etat" exists at all.
    const QString name = QStringLiteral("etat");
    if (const QDomNode found = FindXmlNode(reply, name); !found.isNull())
        return NodeText(found);
    if (HasXmlElement(reply, name))
        return QString();
    return std::nullopt;
}

LookupOutcome ErrorOutcome(const QDomNode &errNo, const QDomDocument &reply)
{
    const auto messages = Messages();
    // The text is trimmed, then converted with toInt. Non-numeric text gives 0 and falls to
    // ServiceError, as any errno other than 1 or 2 does.
    switch (NodeText(errNo).trimmed().toInt()) {
    case 1:
        return {LookupResult::BadLogin, messages->strsBadLogin, {}, {}};
    case 2:
        return {LookupResult::BadKey, messages->strsBadKey, {}, {}};
    default:
        return {LookupResult::ServiceError, FieldText(reply, QStringLiteral("lastErrorComment")), {}, {}};
    }
}

} // namespace

QString XmlFromReplyText(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    static const QRegularExpression collapseMark(QStringLiteral("^(\\s*)- <"));
    // Example: "Head\r\n<a>\r\n- <b/>\r\n" splits into ["Head", "<a>", "- <b/>", ""]. The trailing
    // empty line and the non-markup first line go, and "- <b/>" becomes "<b/>", giving
    // "<a>\n<b/>". Leading spaces before "- <" are kept by \1.
    QStringList lines = text.split(lineBreak);
    if (text.endsWith(u'\n') || text.endsWith(u'\r')) {
        lines.removeLast();
    }
    if (!lines.isEmpty() && !lines.first().trimmed().startsWith(u'<')) {
        lines.removeFirst();
    }
    for (QString &line : lines) {
        line.replace(collapseMark, QStringLiteral("\\1<"));
    }
    return lines.join(u'\n');
}

LookupOutcome ReadLookupReply(const QString &text)
{
    const QString xml = XmlFromReplyText(text);
    // No line left gives the default outcome, NoReply.
    if (xml.isEmpty()) {
        return {};
    }
    QDomDocument reply;
    QString parserMessage;
    if (!ParseReply(reply, xml, &parserMessage)) {
        return {LookupResult::MalformedReply,
                Messages()->strsXMLMalForme + QStringLiteral(": ") + parserMessage,
                {},
                {}};
    }
    if (const QDomNode errNo = FindXmlNode(reply, QStringLiteral("errno")); !errNo.isNull()) {
        return ErrorOutcome(errNo, reply);
    }
    return {LookupResult::Answered, {}, FieldText(reply, QStringLiteral("serveur")), StateText(reply)};
}

} // namespace talvo
