/*
 * Describes local folders as kinds, sizes and modification seconds, read with lstat so links are
 * reported as Other rather than followed. ReadTree walks a folder recursively and keys each entry
 * by its '/'-separated path relative to that folder. EntryAt stats the single path that Below
 * builds. FileSha256 hashes a file's content for comparison with a manifest.
 */
#include "local_tree.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace talvo::testing_support {

namespace fs = std::filesystem;

namespace {

std::optional<TTreeEntry> Stat(const fs::path &path)
{
    // An entry that cannot be stat'ed yields nullopt, so ReadTree simply leaves it out.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return std::nullopt;
    TTreeEntry entry;
    // Because lstat is used, a symbolic link counts as Other even when it points at a file or
    // folder.
    entry.kind = S_ISREG(info.st_mode) ? TEntryKind::File
                 : S_ISDIR(info.st_mode) ? TEntryKind::Folder
                                         : TEntryKind::Other;
    entry.size = info.st_size;
    // Only whole seconds are kept; the nanoseconds are dropped.
    entry.mtime = info.st_mtim.tv_sec;
    return entry;
}

} // namespace

fs::path Below(const fs::path &folder, const QString &relative)
{
    return folder / fs::path(relative.toStdString());
}

std::map<QString, TTreeEntry> ReadTree(const fs::path &folder)
{
    std::map<QString, TTreeEntry> tree;
    std::error_code error;
    // A walk error ends the loop quietly and returns what was gathered, so a missing folder gives
    // an empty map. Keys use generic '/' separators, e.g. "Mes Documents/x.txt".
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (const auto entry = Stat(it->path()))
            tree[QString::fromStdString(it->path().lexically_relative(folder).generic_string())] = *entry;
    return tree;
}

std::optional<TTreeEntry> EntryAt(const fs::path &folder, const QString &relative)
{
    return Stat(Below(folder, relative));
}

QString FileSha256(const fs::path &file)
{
    QFile input(QString::fromStdString(file.string()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // An open or read failure returns an empty string rather than a partial hash.
    if (!input.open(QIODevice::ReadOnly) || !hash.addData(&input))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace talvo::testing_support
