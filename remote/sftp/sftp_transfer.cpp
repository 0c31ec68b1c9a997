// Downloads and uploads. Large blocks let libssh2 keep many SFTP requests in flight
// (it splits one read or write into packets and pipelines them), which is what makes
// a transfer run at the link's speed rather than at one round trip per packet.

#include "sftp/sftp_client.h"

#include "sftp/local_file.h"
#include "sftp/sftp_error.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace talvo {

namespace {

constexpr std::size_t kDefaultDownloadBlock = 2 * 1024 * 1024;
constexpr std::size_t kDefaultUploadBlock = 4 * 1024 * 1024;

std::uint64_t RemoteSize(const TSftpHandle &file)
{
    LIBSSH2_SFTP_ATTRIBUTES attributes{};
    file.Connection().Run([&] { return libssh2_sftp_fstat_ex(file.Raw(), &attributes, 0); },
                          "attributes of " + file.Path());
    return FromLibraryAttributes(attributes).Size;
}

} // namespace

std::uint64_t TSFTPClientComponent::SizeIfExists(const std::string &remotePath)
{
    try {
        return RequestAttributes(remotePath).Size;
    } catch (const ESftpError &error) {
        if (error.Failure() == TSftpFailure::NoSuchFile)
            return 0;
        throw;
    }
}

void TSFTPClientComponent::DownloadFile(const std::string &remotePath, const std::filesystem::path &localPath,
                                        TTransferMode mode, std::optional<std::uint64_t> listedSize)
{
    const TSftpHandle file(Connection(), remotePath, TSftpHandle::TKind::File, LIBSSH2_FXF_READ);
    const std::uint64_t total = listedSize ? *listedSize : RemoteSize(file);
    TLocalFile local = TLocalFile::OpenForWriting(localPath, mode == TTransferMode::Resume);
    const std::uint64_t current = local.Size();
    libssh2_sftp_seek64(file.Raw(), current);
    Receive(file, local, total, current);
    local.Close();
}

void TSFTPClientComponent::Receive(const TSftpHandle &file, TLocalFile &local, std::uint64_t total,
                                   std::uint64_t current)
{
    ReportProgress(total, current);
    std::vector<std::uint8_t> block(DownloadBlockSize ? DownloadBlockSize : kDefaultDownloadBlock);
    for (;;) {
        const auto count = file.Connection().Run(
            [&] {
                return libssh2_sftp_read(file.Raw(), reinterpret_cast<char *>(block.data()), block.size());
            },
            "reading " + file.Path());
        if (count == 0)
            return;
        local.WriteAll(std::span(block.data(), std::size_t(count)));
        current += std::uint64_t(count);
        ReportProgress(total, current);
    }
}

void TSFTPClientComponent::UploadFile(const std::filesystem::path &localPath, const std::string &remotePath,
                                      TTransferMode mode)
{
    TLocalFile local = TLocalFile::OpenForReading(localPath);
    const std::uint64_t total = local.Size();
    const std::uint64_t current = mode == TTransferMode::Resume ? SizeIfExists(remotePath) : 0;
    const unsigned long flags =
        LIBSSH2_FXF_WRITE | LIBSSH2_FXF_CREAT | (mode == TTransferMode::Resume ? 0 : LIBSSH2_FXF_TRUNC);
    TSftpHandle file(Connection(), remotePath, TSftpHandle::TKind::File, flags, 0644);
    libssh2_sftp_seek64(file.Raw(), current);
    local.SeekTo(current);
    Send(local, file, total, current);
    file.Close(); // the server may report a failed write only when the file closes
}

// libssh2 answers a write with the bytes the server has acknowledged so far and
// keeps the rest queued; the unacknowledged bytes must be passed again, followed by
// new ones. The window slides over the block so the queue never runs dry between
// blocks: acknowledged bytes leave its front, file bytes join its end, and what is
// left is moved to the start only once the front has passed the block's middle.
void TSFTPClientComponent::Send(TLocalFile &local, const TSftpHandle &file, std::uint64_t total,
                                std::uint64_t current)
{
    ReportProgress(total, current);
    // No bigger than the file: a small file must not pay for clearing the whole block.
    const std::uint64_t wanted = UploadBlockSize ? UploadBlockSize : kDefaultUploadBlock;
    std::vector<std::uint8_t> block(
        std::size_t(std::max<std::uint64_t>(1, std::min(wanted, total - current))));
    std::size_t start = 0; // first byte not yet acknowledged
    std::size_t end = 0;   // end of the bytes read from the file
    bool fileEnded = false;
    while (!fileEnded || start < end) {
        if (start > block.size() / 2) {
            std::memmove(block.data(), block.data() + start, end - start);
            end -= start;
            start = 0;
        }
        if (!fileEnded && end < block.size()) {
            const std::size_t filled = local.Read(std::span(block).subspan(end));
            fileEnded = filled == 0;
            end += filled;
        }
        if (start == end)
            continue;
        const auto count = file.Connection().Run(
            [&] {
                return libssh2_sftp_write(file.Raw(), reinterpret_cast<const char *>(block.data()) + start,
                                          end - start);
            },
            "writing " + file.Path());
        start += std::size_t(count);
        current += std::uint64_t(count);
        ReportProgress(total, current);
    }
}

} // namespace talvo
