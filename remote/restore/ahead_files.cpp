#include "restore/ahead_files.h"

#include "common/file_handle.h"
#include "datamodule/native_path.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace talvo {
namespace {

// The replacement file adds ".tmp-<number>-<number>" to the name it is given.
const QString kAheadStem = QStringLiteral("_readahead");

bool IsAheadName(const QString &name)
{
    // The whole name: "$" alone would also match before a final line feed.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("_readahead\\.tmp-[0-9]+-[0-9]+")));
    return pattern.match(name).hasMatch();
}

// A left file: no running program holds it. It is removed while it is locked
// here: a program that had just made it and not yet locked it finds the lock
// taken or the name gone, and makes another.
void RemoveIfLeft(const std::filesystem::path &path)
{
    TFileHandle file(path, TFileHandle::TOpen::Read);
    if (!file.TryLock() || !file.IsAt(path))
        return;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

constexpr int kAttempts = 100;

} // namespace

// A file system without locks ends the read-ahead at its first file, as one
// that cannot hold the file would.
std::unique_ptr<TRestoreReplacement> MakeAheadFile(const QString &downloadTarget)
{
    const QString stem = QFileInfo(downloadTarget).path() + u'/' + kAheadStem;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::unique_ptr<TRestoreReplacement> file = MakeReplacement(stem);
        if (!file->File().TryLock()) {
            if (file->File().Error() == EWOULDBLOCK)
                continue; // another program's clean-up holds it a moment
            throw std::system_error(file->File().Error(), std::generic_category(),
                                    "cannot lock a file fetched ahead");
        }
        if (file->File().IsAt(file->Path()))
            return file;
    }
    throw std::system_error(EWOULDBLOCK, std::generic_category(), "cannot keep a file fetched ahead");
}

void RemoveLeftAheadFiles(const QString &folder)
{
    std::error_code error;
    for (std::filesystem::directory_iterator entry(NativePath(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        if (entry->is_regular_file(ignored) && !entry->is_symlink(ignored) &&
            IsAheadName(QString::fromStdString(entry->path().filename().string())))
            RemoveIfLeft(entry->path());
    }
}

} // namespace talvo
