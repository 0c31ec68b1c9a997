/*
 * Parses the reply XML and reads four counts by name, each as an element's text or an attribute's
 * value, written in plain decimal digits. If the document does not parse or any count is invalid,
 * no values are returned at all.
 */
#include "account_state/quota_document.h"

#include "xml/xml_search.h"

#include <QDomDocument>

#include <limits>

namespace talvo {
namespace {

// A value's text: the node's own text, an attribute's value, or empty when
// no node has the name.
QString ValueText(const QDomElement &root, const QString &name)
{
    const QDomNode node = FindXmlNode(root, name);
    if (node.isNull())
        return {};
    return node.isAttr() ? node.toAttr().value() : node.toElement().text();
}

// Digits only, below `limit`; empty gives 0.
std::optional<std::int64_t> WholeNumber(const QString &text, std::int64_t limit)
{
    // Surrounding whitespace is allowed, but signs, inner spaces or any other characters are
    // refused: " 42 " gives 42, while "4 2" or "-1" give none.
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return 0;
    std::int64_t value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Checked after each digit, so before the test the value is at most limit x 10 + 9, below
        // int64 overflow for both limits used here.
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<TQuotaValues> ReadQuotaDocument(const QByteArray &xml)
{
    QDomDocument document;
    if (!ParseReply(document, xml))
        return std::nullopt;
    const QDomElement root = document.documentElement();
    // File counts must fit an int for the casts below; sizes in KB stay at or below 2^63 / 1024,
    // so later conversion to bytes cannot overflow.
    constexpr std::int64_t kIntLimit = std::numeric_limits<int>::max();
    constexpr std::int64_t kKbLimit = std::numeric_limits<std::int64_t>::max() / 1024;
    const auto files = WholeNumber(ValueText(root, QStringLiteral("nbFichiers")), kIntLimit);
    const auto fileQuota = WholeNumber(ValueText(root, QStringLiteral("qtaFichiers")), kIntLimit);
    const auto usedKb = WholeNumber(ValueText(root, QStringLiteral("espaceUtil")), kKbLimit);
    const auto totalKb = WholeNumber(ValueText(root, QStringLiteral("espaceTotal")), kKbLimit);
    if (!files || !fileQuota || !usedKb || !totalKb)
        return std::nullopt;
    return TQuotaValues{int(*files), int(*fileQuota), *usedKb, *totalKb};
}

} // namespace talvo
