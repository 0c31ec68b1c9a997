/*
 * Copies the accounts document and the program file into a program-named folder on a removable
 * drive, asking before it replaces a copy already there. Each copy streams the source in 1 MiB
 * chunks into a replacement file that is committed only once every chunk is written, with the
 * source's permission bits. A failure at any step returns false, and CopyToRemovableDrive ignores
 * these results.
 */
#include "disk/removable_copy.h"

#include "common/file_handle.h"
#include "common/replacement_file.h"
#include "edition/edition_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <system_error>
#include <vector>

namespace talvo {

namespace {

// 1 MiB, allocated once per copy.
constexpr std::size_t kCopyChunk = std::size_t(1) << 20;

std::filesystem::path LocalPath(const QString &path)
{
    // encodeName gives the name in the local 8-bit file-name encoding, so the path reaches the
    // system as it would from Qt's own file calls.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

bool CopyContents(TFileHandle &from, TFileHandle &to)
{
    std::vector<Byte> buffer(kCopyChunk);
    for (;;) {
        // An empty optional means the read failed, and a zero count means the end of the file.
        const std::optional<std::size_t> read = from.Read(MutableByteSpan(buffer.data(), buffer.size()));
        if (!read)
            return false;
        if (*read == 0)
            return true;
        if (!to.Write(ByteSpan(buffer.data(), *read)))
            return false;
    }
}

void CopyAsked(const QString &source, const QString &target, const TMayReplace &mayReplace)
{
    // The callback is consulted only when the target exists; a refusal skips this copy.
    if (QFileInfo::exists(target) && !mayReplace(QDir::toNativeSeparators(target)))
        return;
    CopyFileReplacing(source, target);
}

} // namespace

QString RemovableCopyFolder(const QString &chosen)
{
    return QDir(chosen).filePath(QString::fromLatin1(ExplorerName));
}

void CopyToRemovableDrive(const TRemovableCopySources &sources, const QString &chosen,
                          const TMayReplace &mayReplace)
{
    const QDir folder(RemovableCopyFolder(chosen));
    // mkpath also makes missing parents; its result is not checked, so a folder that cannot be
    // made makes the copies fail instead.
    folder.mkpath(QStringLiteral("."));
    CopyAsked(sources.accountsFile, folder.filePath(QStringLiteral("explorer.cfg")), mayReplace);
    CopyAsked(sources.programFile, folder.filePath(QFileInfo(sources.programFile).fileName()), mayReplace);
}

bool CopyFileReplacing(const QString &source, const QString &target)
{
    const std::filesystem::path from = LocalPath(source);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(from, error);
    // status follows links, so a link to a regular file is accepted, while folders and other kinds
    // are refused.
    if (error || !std::filesystem::is_regular_file(status))
        return false;
    TFileHandle input(from, TFileHandle::TOpen::Read);
    if (!input.IsOpen())
        return false;
    try {
        TReplacementFile output(LocalPath(target),
                                std::uint32_t(status.permissions() & std::filesystem::perms::mask));
        input.HintSequential();
        if (!CopyContents(input, output.File()))
            return false;
        // Any return before Commit leaves the target as it was.
        output.Commit();
        return true;
    } catch (const std::system_error &) {
        return false;
    }
}

} // namespace talvo
