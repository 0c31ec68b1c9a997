/*
 * Decodes one archive entry's stored data into an output. Run locates the data through the local
 * header, rejects unknown methods, and runs the password loop for encrypted entries. Pump then
 * reads the compressed bytes in blocks, decrypts each one in place, and either inflates or copies
 * it. Emit caps the output at the declared size, updates the CRC and writes the bytes. Verify
 * makes the final check. A decoder object serves one entry only, since its position, counters and
 * CRC carry state from step to step.
 */
#include "zip/zip_item_decoder.h"

#include "zip/zip_aes_crypto.h"
#include "zip/zip_classic_crypto.h"
#include "zip/zip_crc.h"
#include "zip/zip_errors.h"
#include "zip/zip_records.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace talvo::zip {
namespace {

// This is the read size for compressed input and, for deflate, the size of the output buffer.
constexpr std::size_t kBlock = 1 << 20;
// Stored data is emitted in pieces of this size, so progress is reported between pieces.
constexpr std::size_t kStoredPiece = 65535;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflate = 8;
constexpr std::uint16_t kMethodDeflate64 = 9;

class RawInflater {
public:
    RawInflater()
    {
        // Negative window bits select raw deflate, with no zlib header or trailer. A failed
        // initialisation is reported as bad_alloc.
        if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK)
            throw std::bad_alloc();
    }
    ~RawInflater() { inflateEnd(&stream_); }
    RawInflater(const RawInflater &) = delete;
    RawInflater &operator=(const RawInflater &) = delete;
    z_stream &Stream() { return stream_; }

private:
    z_stream stream_{};
};

class ItemDecoder {
public:
    ItemDecoder(const TZipFile &archive, std::uint64_t directoryPosition, const TDirItem &item,
                TZipOutput &output, TZipDecodeHost &host)
        : archive_(archive), directoryPosition_(directoryPosition), item_(item), output_(output), host_(host),
          expectedSize_(item.UncompressedSize())
    {
    }

    TZipDecodeResult Run()
    {
        const std::uint16_t method = item_.actualMethod;
        // The local header is read before the method checks, so a header that cannot be read is
        // reported as Corrupt even for an unsupported method.
        if (!LocateData())
            return TZipDecodeResult::Corrupt;
        // Deflate64 is thrown as an error for the caller rather than reported as corrupt data.
        if (method == kMethodDeflate64)
            throw EZipException(kNativeDeflate64);
        if (method != kMethodStored && method != kMethodDeflate)
            return TZipDecodeResult::Corrupt;
        // An AES flag without the encryption flag makes the entry inconsistent.
        if (item_.IsAes() && !item_.IsEncrypted())
            return TZipDecodeResult::Corrupt;
        if (item_.IsEncrypted()) {
            if (const auto result = PasswordLoop(); result != TZipDecodeResult::Ok)
                return result;
        }
        if (const auto result = Pump(method == kMethodDeflate); result != TZipDecodeResult::Ok)
            return result;
        // Data that ends early leaves produced_ below the declared size and fails here. This
        // covers a stream cut short or data clamped by the directory's position.
        return produced_ == expectedSize_ && Verify() ? TZipDecodeResult::Ok : TZipDecodeResult::Corrupt;
    }

private:
    // Sizes come from the central directory; the data never reach past
    // the directory's start.
    bool LocateData()
    {
        Byte raw[kLocalHeaderSize];
        const std::uint64_t at = item_.LocalHeaderOffset();
        if (!archive_.ReadExactAt(at, raw))
            return false;
        // Skips the four-byte signature. The local name and extra lengths can differ from the
        // central ones, so the data's start is computed from the local values.
        ByteCursor cursor(ByteSpan(raw).subspan(4));
        local_ = ReadLocalHeader(cursor);
        position_ = at + kLocalHeaderSize + local_.nameLength + local_.extraLength;
        remaining_ = item_.CompressedSize();
        // Example: with data at 1000, the directory at 1500 and a compressed size of 800,
        // remaining_ becomes 500. Data starting past the directory leaves nothing to read.
        if (position_ > directoryPosition_)
            remaining_ = 0;
        else
            remaining_ = std::min(remaining_, directoryPosition_ - position_);
        return true;
    }

    TZipDecodeResult PasswordLoop()
    {
        // These are the entry's bytes that are not compressed data: the AES header plus the
        // trailing code, or the classic header.
        const std::size_t overhead = item_.IsAes()
                                         ? TAESCryptoTransform(item_.aesStrength).GetEncryptionHeaderSize() +
                                               kAesAuthenticationCodeSize
                                         : kClassicHeaderSize;
        if (remaining_ < overhead)
            return TZipDecodeResult::Corrupt;
        const std::uint64_t headerAt = position_;
        for (int attempt = 0; attempt < kMaxPasswordAttempts; ++attempt) {
            const auto accepted = CheckPassword(headerAt);
            if (!accepted)
                return TZipDecodeResult::Corrupt;
            if (*accepted) {
                remaining_ -= overhead;
                // position_ now sits just after the header, so the code starts right after the
                // remaining encrypted bytes.
                authenticationCodeAt_ = position_ + remaining_;
                return TZipDecodeResult::Ok;
            }
            // A refused prompt skips the entry. Otherwise the check is retried with whatever
            // CurrentPassword then returns.
            if (!host_.AskPassword(item_))
                return TZipDecodeResult::Skipped;
        }
        return TZipDecodeResult::Skipped;
    }

    // True when the current password passes the entry's check; nothing when
    // the encryption header cannot be read.
    std::optional<bool> CheckPassword(std::uint64_t headerAt)
    {
        const ByteSpan password = AsBytes(host_.CurrentPassword());
        if (item_.IsAes()) {
            // A fresh transform is made on every attempt, so nothing from a rejected password
            // carries over.
            aes_ = std::make_unique<TAESCryptoTransform>(item_.aesStrength);
            std::vector<Byte> header(aes_->GetEncryptionHeaderSize());
            if (!archive_.ReadExactAt(headerAt, header))
                return std::nullopt;
            position_ = headerAt + header.size();
            return aes_->ReadEncryptionHeader(header, password);
        }
        Byte header[kClassicHeaderSize];
        if (!archive_.ReadExactAt(headerAt, header))
            return std::nullopt;
        position_ = headerAt + kClassicHeaderSize;
        // With a data descriptor the CRC is not known when the header is
        // written, so the check byte is the time's high byte instead.
        const Byte check =
            (local_.flags & kFlagDataDescriptor) ? Byte(local_.time >> 8) : Byte(local_.crc32 >> 24);
        // The keys start fresh on every attempt, before the header is decrypted.
        classic_.emplace();
        return ClassicDecryptHeader(password, *classic_, header) == check;
    }

    TZipDecodeResult Pump(bool deflated)
    {
        std::optional<RawInflater> inflater;
        if (deflated)
            inflater.emplace();
        std::vector<Byte> input(kBlock);
        std::vector<Byte> produced(deflated ? kBlock : 0);
        bool streamEnded = false;
        // The loop stops at the end of the compressed bytes or when inflate reports the stream's
        // end, whichever comes first. Bytes after the stream's end are never read.
        while (remaining_ > 0 && !streamEnded) {
            const auto block =
                MutableByteSpan(input).first(std::size_t(std::min<std::uint64_t>(kBlock, remaining_)));
            if (!archive_.ReadExactAt(position_, block))
                return TZipDecodeResult::Corrupt;
            position_ += block.size();
            remaining_ -= block.size();
            // Decryption works in place, block by block. A block boundary can fall anywhere in the
            // deflate data, and the one z_stream keeps its state across blocks.
            Decrypt(block);
            const auto result =
                deflated ? Inflate(inflater->Stream(), block, produced, streamEnded) : Copy(block);
            if (result != TZipDecodeResult::Ok)
                return result;
        }
        return TZipDecodeResult::Ok;
    }

    void Decrypt(MutableByteSpan block)
    {
        if (aes_)
            aes_->DecryptBuffer(block);
        else if (classic_)
            ClassicDecryptBuffer(block, *classic_);
    }

    TZipDecodeResult Inflate(z_stream &z, MutableByteSpan block, std::vector<Byte> &out, bool &streamEnded)
    {
        z.next_in = block.data();
        z.avail_in = uInt(block.size());
        do {
            // Progress is reported before each inflate call, and a false answer aborts the entry.
            if (!host_.ReportProgress(produced_, expectedSize_))
                return TZipDecodeResult::Aborted;
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            const int status = inflate(&z, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                return TZipDecodeResult::Corrupt;
            if (const auto result = Emit(ByteSpan(out).first(out.size() - z.avail_out));
                result != TZipDecodeResult::Ok)
                return result;
            if (status == Z_STREAM_END) {
                streamEnded = true;
                break;
            }
            if (status == Z_BUF_ERROR)
                break; // needs more input
        } while (z.avail_in > 0 || z.avail_out == 0);
        return TZipDecodeResult::Ok;
    }

    TZipDecodeResult Copy(ByteSpan block)
    {
        for (std::size_t at = 0; at < block.size(); at += kStoredPiece) {
            if (!host_.ReportProgress(produced_, expectedSize_))
                return TZipDecodeResult::Aborted;
            if (const auto result = Emit(block.subspan(at, std::min(kStoredPiece, block.size() - at)));
                result != TZipDecodeResult::Ok)
                return result;
        }
        return TZipDecodeResult::Ok;
    }

    // Output beyond the declared size stops the entry at once.
    TZipDecodeResult Emit(ByteSpan data)
    {
        // produced_ never exceeds expectedSize_, so this subtraction cannot wrap.
        if (data.size() > expectedSize_ - produced_)
            return TZipDecodeResult::Corrupt;
        if (!aes_) // AES entries are checked by their authentication code
            crc_ = ZipCrc32Update(crc_, data);
        output_.Write(data);
        produced_ += data.size();
        return TZipDecodeResult::Ok;
    }

    // AES entries are checked by their authentication code only, so AE-1
    // and AE-2 archives both pass; the rest by the CRC-32.
    bool Verify()
    {
        if (item_.versionNeeded >= kAlternativeVersionFloor)
            return true;
        if (!aes_)
            return ~crc_ == item_.crc32;
        Byte code[kAesAuthenticationCodeSize];
        if (!archive_.ReadExactAt(authenticationCodeAt_, code))
            return false;
        return !aes_->CheckAuthenticationCode(code);
    }

    const TZipFile &archive_;
    std::uint64_t directoryPosition_;
    const TDirItem &item_;
    TZipOutput &output_;
    TZipDecodeHost &host_;
    TZipLocalHeader local_;
    // Starts at the local header's data start, then moves past the encryption header and each
    // block read.
    std::uint64_t position_ = 0;  // next byte to read
    std::uint64_t remaining_ = 0; // compressed bytes left
    std::uint64_t authenticationCodeAt_ = 0;
    std::uint64_t expectedSize_;
    std::uint64_t produced_ = 0;
    std::uint32_t crc_ = 0xFFFFFFFF;
    std::optional<ClassicKeys> classic_;
    std::unique_ptr<TAESCryptoTransform> aes_;
};

} // namespace

TZipDecodeResult DecodeItemData(const TZipFile &archive, std::uint64_t directoryPosition,
                                const TDirItem &item, TZipOutput &output, TZipDecodeHost &host)
{
    // A new decoder is made on every call, so no state passes between entries.
    return ItemDecoder(archive, directoryPosition, item, output, host).Run();
}

} // namespace talvo::zip
