/*
 * Wraps a file handle so that every failed size query, read or append throws std::system_error
 * carrying the handle's own error number.
 */
#include "zip/zip_file.h"

#include <string>
#include <system_error>

namespace talvo::zip {
namespace {

[[noreturn]] void Fail(const TFileHandle &file, const std::string &what)
{
    throw std::system_error(file.Error(), std::generic_category(), what);
}

} // namespace

TZipFile::TZipFile(const std::filesystem::path &path, Mode mode)
    : file_(path, mode == Mode::Read ? TFileHandle::TOpen::Read : TFileHandle::TOpen::CreateNew, 0644)
{
    if (!file_.IsOpen())
        Fail(file_, "cannot open " + path.string());
}

std::uint64_t TZipFile::Size() const
{
    const auto size = file_.Size();
    if (!size)
        Fail(file_, "cannot read the archive's size");
    return *size;
}

std::size_t TZipFile::ReadAt(std::uint64_t offset, MutableByteSpan buffer) const
{
    const auto done = file_.ReadAt(offset, buffer);
    if (!done)
        Fail(file_, "cannot read the archive");
    return *done;
}

bool TZipFile::ReadExactAt(std::uint64_t offset, MutableByteSpan buffer) const
{
    // A short read near the end of the file gives false here, while an I/O error still throws from
    // ReadAt.
    return ReadAt(offset, buffer) == buffer.size();
}

void TZipFile::Append(ByteSpan data)
{
    // Each append writes at the size queried just before, so data lands at the current end
    // regardless of earlier positioned reads. The size query itself can throw.
    if (!file_.WriteAt(Size(), data))
        Fail(file_, "cannot write the archive");
}

} // namespace talvo::zip
