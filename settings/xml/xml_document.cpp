/*
 * Reads XML into a Qt DOM tree, checks the root element's name, and wraps tree and root in a
 * shared XmlDocument whose mutex guards later access. Load reads the file and hands the bytes to
 * Parse. Parse builds the tree with a stream reader so white-space text, CDATA, comments and
 * processing instructions are kept, then binds the root. Create makes a tree holding only the
 * root. LoadOrCreateXmlDocument falls back to a new document when the file is absent or fails to
 * load.
 */
#include "xml/xml_document.h"

#include "xml/xml_writer.h"

#include <QFile>
#include <QXmlStreamReader>

namespace talvo {
namespace {

void CopyAttributes(const QXmlStreamReader &reader, QDomElement &element)
{
    // Without namespace processing the declarations arrive apart from the
    // attributes; both are written back as they came.
    for (const QXmlStreamNamespaceDeclaration &declaration : reader.namespaceDeclarations()) {
        const QString prefix = declaration.prefix().toString();
        // An empty prefix is the default namespace "xmlns"; the prefix "a" becomes "xmlns:a".
        element.setAttribute(prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix,
                             declaration.namespaceUri().toString());
    }
    for (const QXmlStreamAttribute &attribute : reader.attributes()) {
        // The qualified name keeps the prefix, so "a:x" is stored under that exact name.
        element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    }
}

// Qt's own DOM parser drops text made only of white space, which would lose
// values such as a single space; this builder keeps every text node.
QDomDocument BuildDom(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    QDomDocument dom;
    // A null node stands for the document itself, whose inner object Qt
    // creates only with the first node.
    QDomNode current;
    const auto append = [&](const QDomNode &node) {
        // With no open element, a node goes directly under the document, as comments before or
        // after the root do.
        current.isNull() ? dom.appendChild(node) : current.appendChild(node);
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Namespace processing is off, so a prefix stays part of the tag name, as in "a:root".
            QDomElement element = dom.createElement(reader.qualifiedName().toString());
            CopyAttributes(reader, element);
            append(element);
            current = element;
            break;
        }
        case QXmlStreamReader::EndElement:
            // Closing the root finds the document node as parent, not an element, so current
            // returns to null and later nodes attach at document level.
            current = current.parentNode().isElement() ? current.parentNode() : QDomNode();
            break;
        case QXmlStreamReader::Characters:
            // The document node holds no text; white space around the root goes.
            if (!current.isNull()) {
                current.appendChild(reader.isCDATA()
                                        ? QDomNode(dom.createCDATASection(reader.text().toString()))
                                        : QDomNode(dom.createTextNode(reader.text().toString())));
            }
            break;
        case QXmlStreamReader::Comment:
            append(dom.createComment(reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            append(dom.createProcessingInstruction(reader.processingInstructionTarget().toString(),
                                                   reader.processingInstructionData().toString()));
            break;
        // Other tokens are dropped, including StartDocument, which carries the XML declaration;
        // Serialize writes a declaration of its own.
        default:
            break;
        }
    }
    // The loop also stops on a parse error, because atEnd() is then true, so the error is checked
    // only afterwards.
    if (reader.hasError()) {
        throw EXmlDocument(QStringLiteral("Malformed XML at line %1, column %2: %3")
                               .arg(reader.lineNumber())
                               .arg(reader.columnNumber())
                               .arg(reader.errorString())
                               .toStdString());
    }
    return dom;
}

QDomElement BindRoot(const QDomDocument &dom, const QString &rootName)
{
    const QDomElement root = dom.documentElement();
    // A document with no element at all fails here as well.
    if (root.isNull() || root.tagName() != rootName) {
        throw EXmlDocument(QStringLiteral("The document's root is \"%1\", not \"%2\"")
                               .arg(root.tagName(), rootName)
                               .toStdString());
    }
    return root;
}

} // namespace

XmlDocument::XmlDocument(ConstructionKey, QDomDocument dom, QDomElement root)
    : dom_(std::move(dom)), root_(std::move(root))
{
}

std::shared_ptr<XmlDocument> XmlDocument::Load(const QString &path, const QString &rootName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EXmlDocument(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()).toStdString());
    }
    return Parse(file.readAll(), rootName);
}

std::shared_ptr<XmlDocument> XmlDocument::Parse(const QByteArray &bytes, const QString &rootName)
{
    QDomDocument dom = BuildDom(bytes);
    QDomElement root = BindRoot(dom, rootName);
    // ConstructionKey has a private constructor and names XmlDocument as its friend, so
    // make_shared can build the object while code outside the class cannot.
    return std::make_shared<XmlDocument>(ConstructionKey(), std::move(dom), std::move(root));
}

std::shared_ptr<XmlDocument> XmlDocument::Create(const QString &rootName)
{
    QDomDocument dom;
    QDomElement root = dom.createElement(rootName);
    dom.appendChild(root);
    return std::make_shared<XmlDocument>(ConstructionKey(), std::move(dom), std::move(root));
}

QDomElement XmlDocument::Root() const
{
    // QDomElement is a handle to the shared node, so changes made through the returned root change
    // this document's tree.
    std::lock_guard guard(lock_);
    return root_;
}

QByteArray XmlDocument::Serialize() const
{
    std::lock_guard guard(lock_);
    return WriteXmlDocument(dom_);
}

void XmlDocument::SaveTo(const QString &path, FileSecrecy secrecy) const
{
    // Serialize takes and releases the lock, so the file write happens without holding it.
    ReplaceFileContents(path, Serialize(), secrecy);
}

std::shared_ptr<XmlDocument> LoadOrCreateXmlDocument(const QString &path, const QString &rootName)
{
    // A missing file is not an error and nothing is set aside.
    if (!QFile::exists(path)) {
        return XmlDocument::Create(rootName);
    }
    try {
        return XmlDocument::Load(path, rootName);
    } catch (const EXmlDocument &) {
        SetAsideUnreadableFile(path);
        return XmlDocument::Create(rootName);
    }
}

} // namespace talvo
