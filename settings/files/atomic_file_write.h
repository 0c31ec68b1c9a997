#pragma once
// Documents are never written in place: a reader, or a crash in the middle of
// a save, sees either the old file or the new one, whole.

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace talvo {

class EFileWrite : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FileSecrecy {
    Shared, // created with the user's usual permissions
    Secret, // holds passwords: owner read and write only (0600)
};

// Writes the bytes to a new temporary file beside the path, flushes it to
// disk and renames it over the path. Raises EFileWrite; the old file is then
// left as it was.
void ReplaceFileContents(const QString &path, const QByteArray &contents, FileSecrecy secrecy);

// Renames an unreadable document aside (name + ".corrupt-" + UTC time stamp)
// so that the new document that replaces it does not destroy it. Returns the
// new name, or an empty text when the rename failed.
QString SetAsideUnreadableFile(const QString &path);

} // namespace talvo
