#include "restore/ahead_files.h"

#include "datamodule/native_path.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <filesystem>

namespace talvo {
namespace {

// The replacement file adds ".tmp-<number>-<number>" to the name it is given.
const QString kAheadStem = QStringLiteral("_readahead");

bool IsAheadName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^_readahead\\.tmp-[0-9]+-[0-9]+$"));
    return pattern.match(name).hasMatch();
}

} // namespace

std::unique_ptr<TRestoreReplacement> MakeAheadFile(const QString &downloadTarget)
{
    return MakeReplacement(QFileInfo(downloadTarget).path() + u'/' + kAheadStem);
}

void RemoveLeftAheadFiles(const QString &folder)
{
    std::error_code error;
    for (std::filesystem::directory_iterator entry(NativePath(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        if (entry->is_regular_file(ignored) && !entry->is_symlink(ignored) &&
            IsAheadName(QString::fromStdString(entry->path().filename().string())))
            std::filesystem::remove(entry->path(), ignored);
    }
}

} // namespace talvo
