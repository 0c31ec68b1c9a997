#include "common/file_stream.h"

namespace talvo {

TFileSource::TFileSource(const std::filesystem::path &path) : file_(path, TFileHandle::TOpen::Read)
{
    file_.HintSequential();
}

std::size_t TFileSource::Read(MutableByteSpan into)
{
    // A read error ends the stream as the end of the file does.
    return file_.Read(into).value_or(0);
}

std::optional<std::uint64_t> TFileSource::Size() const
{
    return file_.Size();
}

bool TFileSource::SeekTo(std::uint64_t position)
{
    return file_.SeekTo(position);
}

TFileSink::TFileSink(const std::filesystem::path &path) : file_(path, TFileHandle::TOpen::CreateOrTruncate)
{
    file_.HintSequential();
}

bool TFileSink::Write(ByteSpan bytes)
{
    return IsOpen() && file_.Write(bytes);
}

bool TFileSink::Close()
{
    return file_.Close();
}

} // namespace talvo
