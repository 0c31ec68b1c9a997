/*
 * Serialises a DOM tree by walking it depth first and passing each node to a QXmlStreamWriter that
 * writes into a byte buffer. Each element's attributes are gathered and sorted before they are
 * written. The XML declaration is put in front of the finished body by hand, since the writer
 * itself never writes one.
 */
#include "xml/xml_writer.h"

#include <QDomNamedNodeMap>
#include <QXmlStreamWriter>

#include <algorithm>
#include <utility>
#include <vector>

namespace talvo {
namespace {

using Attribute = std::pair<QString, QString>;

// Attributes sort on the key (not a declaration, name), so declarations come first. Example: b,
// xmlns:x, a, xmlns are written as xmlns, xmlns:x, a, b.
std::vector<Attribute> OrderedAttributes(const QDomElement &element)
{
    const QDomNamedNodeMap map = element.attributes();
    std::vector<Attribute> attributes;
    for (int i = 0; i < map.count(); ++i) {
        const QDomAttr attribute = map.item(i).toAttr();
        attributes.emplace_back(attribute.name(), attribute.value());
    }
    const auto isDeclaration = [](const Attribute &a) {
        return a.first == QLatin1String("xmlns") || a.first.startsWith(QLatin1String("xmlns:"));
    };
    std::sort(attributes.begin(), attributes.end(), [&](const Attribute &a, const Attribute &b) {
        return std::pair(!isDeclaration(a), a.first) < std::pair(!isDeclaration(b), b.first);
    });
    return attributes;
}

// Recurses once per level of nesting. Each node's value goes to the writer call for its type: text
// is escaped as characters, while CDATA and comments are kept as their own constructs.
void WriteNode(QXmlStreamWriter &writer, const QDomNode &node)
{
    switch (node.nodeType()) {
    case QDomNode::ElementNode: {
        const QDomElement element = node.toElement();
        writer.writeStartElement(element.tagName());
        for (const auto &[name, value] : OrderedAttributes(element)) {
            writer.writeAttribute(name, value);
        }
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
            WriteNode(writer, child);
        }
        writer.writeEndElement();
        break;
    }
    case QDomNode::CDATASectionNode:
        writer.writeCDATA(node.nodeValue());
        break;
    case QDomNode::TextNode:
        writer.writeCharacters(node.nodeValue());
        break;
    case QDomNode::CommentNode:
        writer.writeComment(node.nodeValue());
        break;
    case QDomNode::ProcessingInstructionNode: {
        const QDomProcessingInstruction instruction = node.toProcessingInstruction();
        writer.writeProcessingInstruction(instruction.target(), instruction.data());
        break;
    }
    // Any other node type, such as a document type node, writes nothing.
    default:
        break;
    }
}

} // namespace

QByteArray WriteXmlDocument(const QDomDocument &dom)
{
    QByteArray body;
    QXmlStreamWriter writer(&body);
    // Each top-level node, such as a comment before the root or the root itself, is written in
    // document order.
    for (QDomNode node = dom.firstChild(); !node.isNull(); node = node.nextSibling()) {
        WriteNode(writer, node);
        // Top-level nodes each on their own line.
        writer.writeCharacters(QStringLiteral("\n"));
    }
    // The body holds no declaration of its own, so the one added here is the only declaration in
    // the file.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + body;
}

} // namespace talvo
