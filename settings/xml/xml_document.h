#pragma once
// One XML document held in memory with the lock that guards it. The settings,
// accounts and journal documents are shared with the backup program, so a
// document keeps every node it was given (elements, attributes, text with its
// white space, comments) and writes them all back.
//
// Every access to the tree goes through Locked(): the worker and the window
// read and write the same documents.

#include "files/atomic_file_write.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace talvo {

// A document that cannot be read, parsed or bound to its root.
class EXmlDocument : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class XmlDocument {
public:
    // Raise EXmlDocument for a missing or malformed file or another root.
    static std::shared_ptr<XmlDocument> Load(const QString &path, const QString &rootName);
    static std::shared_ptr<XmlDocument> Parse(const QByteArray &bytes, const QString &rootName);
    // A new document holding the empty root.
    static std::shared_ptr<XmlDocument> Create(const QString &rootName);

    template <class Work> auto Locked(Work &&work)
    {
        std::lock_guard guard(lock_);
        return work(dom_, root_);
    }

    QDomElement Root() const;

    // UTF-8 with the declaration <?xml version="1.0" encoding="UTF-8"?>.
    QByteArray Serialize() const;
    // Raises EFileWrite; the previous file then stays.
    void SaveTo(const QString &path, FileSecrecy secrecy) const;

    // Only the factories above make documents.
    class ConstructionKey {
        friend class XmlDocument;
        ConstructionKey() = default;
    };
    XmlDocument(ConstructionKey, QDomDocument dom, QDomElement root);

private:
    QDomDocument dom_;
    QDomElement root_;
    mutable std::mutex lock_;
};

// Loads a document; a file that exists but cannot be read, parsed or bound
// to the root is renamed aside and a new document takes its place. A
// missing file gives a new document.
std::shared_ptr<XmlDocument> LoadOrCreateXmlDocument(const QString &path, const QString &rootName);

} // namespace talvo
