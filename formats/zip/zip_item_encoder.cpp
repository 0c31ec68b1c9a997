/*
 * Encodes one entry's data into the archive through ItemEncoder, built fresh for each call. For
 * classic encryption, Run first reads the whole source to get its CRC and rewinds it. Run then
 * writes the encryption header, and Pump reads work-buffer pieces, updates the running CRC,
 * deflates them through RawDeflater when the mode is above zero, encrypts them in place and
 * appends them. The encoder holds the bytes-read, bytes-written and CRC counters, and Finish
 * copies them into the result on every exit, so a failed run still reports how far it got.
 */
#include "zip/zip_item_encoder.h"

#include "zip/zip_aes_crypto.h"
#include "zip/zip_classic_crypto.h"
#include "zip/zip_crc.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace talvo::zip {
namespace {

// The standard CRC-32 starting register; the final value is its complement, as CrcOfSource and
// Finish take it.
constexpr std::uint32_t kCrcStart = 0xFFFFFFFF;

class RawDeflater {
public:
    explicit RawDeflater(int level)
    {
        // Negative window bits give raw deflate with no zlib header or trailer, and memory level 8
        // is zlib's default; any init failure is reported as out of memory.
        if (deflateInit2(&stream_, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
    }
    ~RawDeflater() { deflateEnd(&stream_); }
    RawDeflater(const RawDeflater &) = delete;
    RawDeflater &operator=(const RawDeflater &) = delete;

    // Deflates the whole piece into out (replacing its content).
    void Deflate(MutableByteSpan piece, bool last, Bytes &out)
    {
        // The 16 bytes are slack beyond deflateBound's estimate for this input; if output still
        // fills the buffer, the loop below doubles it.
        out.resize(deflateBound(&stream_, uLong(piece.size())) + 16);
        stream_.next_in = piece.data();
        stream_.avail_in = uInt(piece.size());
        std::size_t produced = 0;
        while (true) {
            // A buffer filled by the previous call means zlib may have more to give, so the buffer
            // grows and output continues after what was produced.
            if (produced == out.size())
                out.resize(out.size() * 2);
            stream_.next_out = out.data() + produced;
            stream_.avail_out = uInt(out.size() - produced);
            const int status = deflate(&stream_, last ? Z_FINISH : Z_SYNC_FLUSH);
            produced = out.size() - stream_.avail_out;
            // A finishing call is done only at Z_STREAM_END; a flushing call is done once zlib
            // leaves output space unused, which means it consumed all input and emitted the flush.
            if (last ? status == Z_STREAM_END : stream_.avail_out > 0)
                break;
            // Z_BUF_ERROR only means zlib could make no progress for lack of output room, which
            // the next pass's doubling supplies.
            if (status != Z_OK && status != Z_BUF_ERROR)
                throw std::runtime_error("deflate failed");
        }
        out.resize(produced);
    }

private:
    z_stream stream_{};
};

class ItemEncoder {
public:
    // The work buffer is the source size clamped to at least one byte and at most the mode's work
    // size: a 10 KiB file at mode 5 gets 10 KiB, a 5 MiB file gets 1 MiB.
    ItemEncoder(TFileSource &source, std::uint64_t sourceSize, const TZipEncodeSettings &settings,
                TZipArchiveOutput &output, TZipEncodeHost &host)
        : source_(source), size_(sourceSize), settings_(settings), output_(output), host_(host),
          buffer_(
              std::size_t(std::clamp<std::uint64_t>(sourceSize, 1, WorkBufferSize(settings.compressionMode))))
    {
    }

    TZipEncodeResult Run()
    {
        const bool encrypted = !settings_.password.empty();
        // Any non-empty password encrypts, and any algorithm other than classic goes to AES.
        const bool classic = encrypted && settings_.encryption == TZipCryptoAlgorithm::caPkzipClassic;
        std::optional<std::uint32_t> expectedCrc;
        // The classic header carries the CRC, so the CRC must be known before any data is written,
        // which costs a full extra read of the source.
        if (classic) {
            expectedCrc = CrcOfSource();
            if (!expectedCrc)
                return Finish(TZipEncodeStatus::ShortRead);
        }
        if (!WriteEncryptionHeader(expectedCrc))
            return Finish(TZipEncodeStatus::WriteRefused);
        if (const auto status = Pump(); status != TZipEncodeStatus::Done)
            return Finish(status);
        if (aes_ && !Write(aes_->GetAuthenticationCode()))
            return Finish(TZipEncodeStatus::WriteRefused);
        // The second pass's CRC must equal the one the header was built from, else the header no
        // longer matches the data.
        if (expectedCrc && *expectedCrc != ~crc_)
            return Finish(TZipEncodeStatus::Changed);
        return Finish(TZipEncodeStatus::Done);
    }

private:
    // The CRC-32 of the whole source, its first pass; the source is then
    // back at its start. Nothing when it is shorter than its size.
    std::optional<std::uint32_t> CrcOfSource()
    {
        std::uint32_t crc = kCrcStart;
        for (std::uint64_t done = 0; done < size_;) {
            const auto piece = NextPiece(done);
            if (source_.Read(piece) != piece.size())
                return std::nullopt;
            crc = ZipCrc32Update(crc, piece);
            done += piece.size();
        }
        // Rewinds so that Pump reads the data again from its start.
        if (!source_.SeekTo(0))
            return std::nullopt;
        return ~crc;
    }

    bool WriteEncryptionHeader(std::optional<std::uint32_t> classicCrc)
    {
        const ByteSpan password = AsBytes(settings_.password);
        if (classicCrc) {
            classic_.emplace();
            return Write(ClassicEncryptionHeader(password, *classicCrc, *classic_));
        }
        if (settings_.password.empty())
            return true;
        // The transform receives the algorithm's enum value as an integer.
        aes_ = std::make_unique<TAESCryptoTransform>(int(settings_.encryption));
        return Write(aes_->StartEncryption(password));
    }

    TZipEncodeStatus Pump()
    {
        std::optional<RawDeflater> deflater;
        // Mode 0 stores, so pieces go out as read.
        if (settings_.compressionMode > 0)
            deflater.emplace(settings_.compressionMode);
        Bytes deflated;
        while (bytesRead_ < size_) {
            if (!host_.ReportEncoding(bytesRead_, size_))
                return TZipEncodeStatus::Cancelled;
            const auto piece = NextPiece(bytesRead_);
            if (source_.Read(piece) != piece.size())
                return TZipEncodeStatus::ShortRead;
            bytesRead_ += piece.size();
            crc_ = ZipCrc32Update(crc_, piece);
            // When storing, out is the read buffer itself, so encryption overwrites it in place;
            // the CRC was already taken from it.
            MutableByteSpan out = piece;
            if (deflater) {
                // The piece that brings bytesRead_ to size_ is the last one, and it finishes the
                // deflate stream.
                deflater->Deflate(piece, bytesRead_ == size_, deflated);
                out = deflated;
            }
            Encrypt(out);
            if (!Write(out)) {
                // Backs out the unwritten piece so that bytesRead counts only data that reached
                // the archive.
                bytesRead_ -= piece.size();
                return TZipEncodeStatus::WriteRefused;
            }
        }
        return TZipEncodeStatus::Done;
    }

    MutableByteSpan NextPiece(std::uint64_t done)
    {
        // For example, a 2.5 MiB source with a 1 MiB buffer gives pieces of 1, 1 and 0.5 MiB.
        return MutableByteSpan(buffer_).first(
            std::size_t(std::min<std::uint64_t>(buffer_.size(), size_ - done)));
    }

    void Encrypt(MutableByteSpan data)
    {
        if (aes_)
            aes_->EncryptBuffer(data);
        else if (classic_)
            ClassicEncryptBuffer(data, *classic_);
    }

    // A refused write leaves the commit to abandon the archive.
    bool Write(ByteSpan data)
    {
        try {
            output_.Append(data);
        } catch (const std::system_error &) {
            return false;
        }
        // Only accepted bytes are counted, so compressedSize includes the encryption header and
        // authentication code.
        compressedSize_ += data.size();
        return true;
    }

    TZipEncodeResult Finish(TZipEncodeStatus status) const
    {
        return {status, bytesRead_, compressedSize_, ~crc_};
    }

    TFileSource &source_;
    std::uint64_t size_;
    const TZipEncodeSettings &settings_;
    TZipArchiveOutput &output_;
    TZipEncodeHost &host_;
    std::vector<Byte> buffer_;
    std::uint64_t bytesRead_ = 0;
    std::uint64_t compressedSize_ = 0;
    std::uint32_t crc_ = kCrcStart;
    // WriteEncryptionHeader sets at most one of classic_ and aes_; with neither set, Encrypt does
    // nothing.
    std::optional<ClassicKeys> classic_;
    std::unique_ptr<TAESCryptoTransform> aes_;
};

} // namespace

std::size_t WorkBufferSize(int compressionMode)
{
    if (compressionMode >= 1 && compressionMode <= 3)
        return 512 * 1024;
    // Any mode below 1, negatives included, falls through to 1 MiB.
    if (compressionMode >= 7)
        return 1536 * 1024;
    return 1024 * 1024;
}

TZipEncodeResult EncodeItemData(TFileSource &source, std::uint64_t sourceSize,
                                const TZipEncodeSettings &settings, TZipArchiveOutput &output,
                                TZipEncodeHost &host)
{
    // A fresh encoder per call, so no counters, keys or CRC carry over between entries.
    return ItemEncoder(source, sourceSize, settings, output, host).Run();
}

} // namespace talvo::zip
