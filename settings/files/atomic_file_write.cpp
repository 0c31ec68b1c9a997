/*
 * Adapts the byte-level replacement writer to Qt paths and bytes, turning its system errors into
 * EFileWrite with the path in the message. It also renames an unreadable document aside under a
 * name stamped with the UTC time, adding a counter when that name is taken.
 */
#include "files/atomic_file_write.h"

#include "files/file_layer.h"

#include "common/replacement_file.h"

#include <QDateTime>
#include <QFile>

#include <system_error>

namespace talvo {
namespace {

constexpr int kAsideNameAttempts = 100;

} // namespace

void ReplaceFileContents(const QString &path, const QByteArray &contents, FileSecrecy secrecy)
{
    // This is the mode passed to the writer: 0600 for secret documents and 0666 for shared ones.
    const std::uint32_t permissions = secrecy == FileSecrecy::Secret ? 0600 : 0666;
    try {
        const std::filesystem::path target = QFile::encodeName(path).toStdString();
        ReplaceFileContents(target, AsBytes(std::string_view(contents.constData(), std::size_t(contents.size()))),
                            permissions);
    } catch (const std::system_error &error) {
        // Turning the error into EFileWrite puts the document's path in the message.
        throw EFileWrite(
            QStringLiteral("Cannot save %1: %2").arg(path, QString::fromLocal8Bit(error.what())).toStdString());
    }
}

QString SetAsideUnreadableFile(const QString &path)
{
    const QString stamped = path + QStringLiteral(".corrupt-") +
                            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A second unreadable file within the same second gets a counter.
    for (int attempt = 0; attempt < kAsideNameAttempts; ++attempt) {
        const QString aside = attempt == 0 ? stamped : stamped + u'-' + QString::number(attempt);
        // LongMoveFile never replaces, so an aside name left by an earlier failure makes the move
        // fail and the next counter is tried.
        if (LongMoveFile(QFile::encodeName(path).toStdString(), QFile::encodeName(aside).toStdString())) {
            return aside;
        }
        // If the move failed while the aside name is free, it was not a name collision, so other
        // names would fail too and the result is empty. It is also empty after 100 taken names.
        if (!QFile::exists(aside)) {
            break;
        }
    }
    return {};
}

} // namespace talvo
