/*
 * Wraps a TReplacementFile for the rewritten archive. size_ tracks the end of the data: Append
 * writes there, WriteAt may patch earlier bytes without moving the end, and TruncateTo moves the
 * end back. Commit sets the permission bits taken from the existing archive, or 0644 for a new
 * one, before the file replaces it.
 */
#include "zip/zip_archive_output.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace talvo::zip {
namespace {

constexpr std::size_t kCopyBlock = 1 << 20;
constexpr auto kNewArchivePermissions = std::filesystem::perms(0644);

// The file's last error becomes an errno-style code under generic_category, with the archive path
// in the message.
[[noreturn]] void Fail(const TFileHandle &file, const std::string &what, const std::filesystem::path &path)
{
    throw std::system_error(file.Error(), std::generic_category(), what + " " + path.string());
}

// A rewritten archive keeps the permissions of the one it replaces.
std::uint32_t PermissionsFor(const std::filesystem::path &archive)
{
    std::error_code error;
    const auto status = std::filesystem::status(archive, error);
    // A status failure, such as an archive not yet on disk, gives 0644; otherwise only the
    // permission bits are kept.
    const auto permissions = error ? kNewArchivePermissions : status.permissions() & std::filesystem::perms::all;
    return std::uint32_t(permissions);
}

} // namespace

// Private until committed: the permissions are given at the end.
TZipArchiveOutput::TZipArchiveOutput(const std::filesystem::path &archive) : archive_(archive), output_(archive, 0600)
{
}

void TZipArchiveOutput::Append(ByteSpan data)
{
    WriteAt(size_, data);
}

void TZipArchiveOutput::WriteAt(std::uint64_t offset, ByteSpan data)
{
    if (!output_.File().WriteAt(offset, data))
        Fail(output_.File(), "cannot write", archive_);
    // Patching a local header inside the written data leaves size_ as it is; only a write past the
    // end extends it.
    size_ = std::max(size_, offset + data.size());
}

bool TZipArchiveOutput::AppendFrom(const TZipFile &file, std::uint64_t offset, std::uint64_t length)
{
    // A single buffer of at most 1 MiB is reused for every piece; a zero length copies nothing and
    // returns true.
    std::vector<Byte> block(std::size_t(std::min<std::uint64_t>(length, kCopyBlock)));
    while (length > 0) {
        const auto piece =
            MutableByteSpan(block).first(std::size_t(std::min<std::uint64_t>(length, kCopyBlock)));
        if (!file.ReadExactAt(offset, piece))
            return false;
        Append(piece);
        offset += piece.size();
        length -= piece.size();
    }
    return true;
}

void TZipArchiveOutput::TruncateTo(std::uint64_t size)
{
    if (!output_.File().TruncateTo(size))
        Fail(output_.File(), "cannot write", archive_);
    // Later Appends continue from the truncation point.
    size_ = size;
}

void TZipArchiveOutput::Commit(bool flush)
{
    if (!output_.File().SetPermissions(PermissionsFor(archive_)))
        Fail(output_.File(), "cannot write", archive_);
    output_.Commit(flush ? TReplacementFile::TFlush::ToDisk : TReplacementFile::TFlush::Skipped);
}

} // namespace talvo::zip
