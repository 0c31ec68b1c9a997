#include "files/atomic_file_write.h"

#include "files/file_layer.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace talvo {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Close errors on a freshly written file mean lost data: report them.
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

[[noreturn]] void Fail(const QString &path, const char *step)
{
    throw EFileWrite(QStringLiteral("Cannot save %1: %2 (%3)")
                         .arg(path, QString::fromLatin1(step), QString::fromLocal8Bit(std::strerror(errno)))
                         .toStdString());
}

bool WriteAll(int fd, const QByteArray &contents)
{
    const char *data = contents.constData();
    qsizetype left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(left));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// The rename is durable only once the folder's entry is on disk as well.
void SyncFolder(const QByteArray &folder)
{
    FileDescriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
}

constexpr int kTemporaryNameAttempts = 100;
std::atomic<unsigned> temporaryCounter{0};

} // namespace

void ReplaceFileContents(const QString &path, const QByteArray &contents, FileSecrecy secrecy)
{
    const QByteArray target = QFile::encodeName(path);
    const mode_t mode = secrecy == FileSecrecy::Secret ? 0600 : 0666;
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < kTemporaryNameAttempts; ++attempt) {
        temporary = target + ".save-" + QByteArray::number(::getpid()) + "-" +
                    QByteArray::number(temporaryCounter.fetch_add(1));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    FileDescriptor file(fd);
    if (file.get() < 0) {
        Fail(path, "create a temporary file");
    }
    bool written = WriteAll(file.get(), contents) && ::fsync(file.get()) == 0;
    written = file.Close() && written;
    if (!written || ::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        errno = error;
        Fail(path, "write the temporary file");
    }
    SyncFolder(QFile::encodeName(QFileInfo(path).absolutePath()));
}

QString SetAsideUnreadableFile(const QString &path)
{
    const QString stamped = path + QStringLiteral(".corrupt-") +
                            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A second unreadable file within the same second gets a counter.
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const QString aside = attempt == 0 ? stamped : stamped + u'-' + QString::number(attempt);
        if (LongMoveFile(QFile::encodeName(path).toStdString(), QFile::encodeName(aside).toStdString())) {
            return aside;
        }
        if (!QFile::exists(aside)) {
            break;
        }
    }
    return {};
}

} // namespace talvo
