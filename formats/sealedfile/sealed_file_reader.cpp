/*
 * Decrypts and decompresses a sealed file into a plain file. SealDecompressAndDecryptHugeFile
 * opens both files and hands them to a THugeFileRead. That reader parses the header, checks the
 * pass phrase when the file is encrypted, skips the extra bytes and streams the sealed buffers
 * through a TBufferDecodePool. Reading runs ahead while the pool has room, and each opened buffer
 * is written and reported in file order on the calling thread. Every failure becomes ESealError,
 * and the outer function deletes the destination on any exception.
 */
#include "sealedfile/sealed_file_reader.h"

#include "common/file_stream.h"
#include "sealed/seal_error.h"
#include "sealed/sealed_buffer.h"
#include "sealedfile/sealed_file_header.h"

#include <algorithm>
#include <array>
#include <deque>
#include <exception>
#include <string>

namespace talvo {

namespace {

std::string Quoted(const std::filesystem::path &name)
{
    return "\"" + name.string() + "\"";
}

// One read of one file: the source, the destination and their names for the messages.
class THugeFileRead {
public:
    THugeFileRead(TFileSource &source, const std::filesystem::path &sourceName, TFileSink &dest,
                  const std::filesystem::path &destName)
        : source_(source), sourceName_(sourceName), dest_(dest), destName_(destName)
    {
    }

    THugeFileResult Run(ByteSpan passPhrase, TKeyHash keyHash, const THugeFileProgressEvent &onProgress,
                        unsigned workers)
    {
        // The header is parsed and the pass phrase checked before the size is asked for or
        // anything is read ahead.
        const TSealedFileHeader header = ReadHeader();
        if (header.encrypted)
            CheckPassPhrase(header, passPhrase, keyHash);
        const auto size = source_.Size();
        if (!size)
            Fail("Cannot read from file " + Quoted(sourceName_));
        size_ = *size;
        position_ = kSealedFileHeaderSize + std::uint64_t(header.extraLength);
        // When the header and extra bytes reach or pass the end, no seek is made and the read loop
        // never starts, which gives an empty destination and Completed.
        if (position_ < size_ && !source_.SeekTo(position_))
            Fail("Cannot read buffer header from file " + Quoted(sourceName_));

        // The pool lives only for this read; leaving by return or by exception drops unopened
        // buffers and joins its workers.
        TBufferDecodePool pool(workers, passPhrase, keyHash);
        return OpenBuffers(pool, onProgress);
    }

private:
    [[noreturn]] static void Fail(const std::string &message) { throw ESealError(message); }

    TSealedFileHeader ReadHeader()
    {
        std::array<Byte, kSealedFileHeaderSize> bytes{};
        if (source_.Read(bytes) != bytes.size())
            Fail("Cannot read from file " + Quoted(sourceName_));
        const auto header = TSealedFileHeader::Parse(bytes);
        if (!header)
            Fail("File " + Quoted(sourceName_) + " is not a sealed huge file or has invalid header.");
        return *header;
    }

    void CheckPassPhrase(const TSealedFileHeader &header, ByteSpan passPhrase, TKeyHash keyHash) const
    {
        // An encrypted file needs a pass phrase before the check block is even tried.
        if (passPhrase.empty())
            Fail("Cannot decrypt file " + Quoted(sourceName_) + ". Please specify password.");
        if (!header.PassPhraseMatches(passPhrase, keyHash))
            Fail("Cannot decrypt file " + Quoted(sourceName_) + ". Invalid password.");
    }

    // The next sealed buffer, header and payload. A payload longer than the
    // rest of the file fails before anything is allocated for it.
    Bytes ReadBuffer()
    {
        Bytes buffer(kSealHeaderSize);
        // A file that ends inside a buffer header fails here.
        if (source_.Read(buffer) != buffer.size())
            Fail("Cannot read buffer header from file " + Quoted(sourceName_));
        position_ += kSealHeaderSize;
        const std::uint32_t packedSize = ReadU32LE(buffer.data() + 4);
        // The remaining length is size_ minus position_, and min keeps the subtraction from
        // wrapping: size 100 and position 124 leave 0, so any nonzero packed size fails before the
        // resize.
        if (packedSize > size_ - std::min(position_, size_))
            Fail("Cannot read buffer from file " + Quoted(sourceName_));
        buffer.resize(kSealHeaderSize + packedSize);
        if (source_.Read(MutableByteSpan(buffer).subspan(kSealHeaderSize)) != packedSize)
            Fail("Cannot read buffer from file " + Quoted(sourceName_));
        // position_ is now the end of this buffer, which later becomes its progress point.
        position_ += packedSize;
        return buffer;
    }

    // Reads ahead while the pool has room and writes in order. A read failure
    // waits until the buffers before it are written, as a one-by-one read
    // would only have met it then.
    THugeFileResult OpenBuffers(TBufferDecodePool &pool, const THugeFileProgressEvent &onProgress)
    {
        std::deque<std::uint64_t> endPositions;
        std::exception_ptr readFailure;
        for (;;) {
            // Reading stops at the first failure, at the end of the file, or when the pool is
            // full.
            while (!readFailure && position_ < size_ && pool.HasRoom()) {
                try {
                    pool.Submit(ReadBuffer());
                    endPositions.push_back(position_);
                } catch (const ESealError &) {
                    readFailure = std::current_exception();
                }
            }
            // Empty here means every submitted buffer has been written.
            if (pool.Empty())
                break;
            const auto plain = pool.TakeNext();
            // A buffer that opens to false ends the whole read.
            if (!plain)
                Fail("Decompression error.");
            if (!dest_.Write(*plain))
                throw ESealError("Cannot write to file " + Quoted(destName_), dest_.Error());
            // endPositions is filled in the pool's submission order, so its front belongs to the
            // buffer just taken.
            const std::uint64_t endPosition = endPositions.front();
            endPositions.pop_front();
            if (onProgress) {
                bool cancel = false;
                // size_ is nonzero here, since a buffer is read only while position_ < size_.
                onProgress(HugeFilePercent(endPosition, size_), cancel);
                // Cancelling returns at once, and the pool's destructor then drops the buffers
                // read ahead.
                if (cancel)
                    return THugeFileResult::Cancelled;
            }
        }
        // Raised only after every buffer read before the failure has been written.
        if (readFailure)
            std::rethrow_exception(readFailure);
        return THugeFileResult::Completed;
    }

    TFileSource &source_;
    const std::filesystem::path &sourceName_;
    TFileSink &dest_;
    const std::filesystem::path &destName_;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
};

} // namespace

// Rounds 100 x position / size to the nearest integer in 64-bit arithmetic, with ties going to
// even: for size 8, position 1 gives 12.5 and returns 12, while position 3 gives 37.5 and returns
// 38.
int HugeFilePercent(std::uint64_t position, std::uint64_t size)
{
    const std::uint64_t scaled = 100 * position;
    std::uint64_t percent = scaled / size;
    const std::uint64_t remainder = scaled % size;
    const std::uint64_t toNext = size - remainder;
    // Comparing the remainder with toNext compares the fraction with one half without floating
    // point.
    if (remainder > toNext || (remainder == toNext && percent % 2 == 1))
        ++percent;
    return int(percent);
}

THugeFileResult SealDecompressAndDecryptHugeFile(const std::filesystem::path &sourceFile,
                                                 const std::filesystem::path &destFile, ByteSpan passPhrase,
                                                 TKeyHash keyHash, const THugeFileProgressEvent &onProgress,
                                                 unsigned workers)
{
    TFileSource source(sourceFile);
    if (!source.IsOpen())
        throw ESealError("Cannot open file " + Quoted(sourceFile));
    TFileSink dest(destFile);
    // The destination exists from here on, so any later failure must remove it.
    if (!dest.IsOpen())
        throw ESealError("Cannot create file " + Quoted(destFile), dest.Error());
    try {
        const auto result =
            THugeFileRead(source, sourceFile, dest, destFile).Run(passPhrase, keyHash, onProgress, workers);
        // A failed close counts as a write failure; the throw lands in the catch below, which
        // removes the file.
        if (!dest.Close())
            throw ESealError("Cannot write to file " + Quoted(destFile), dest.Error());
        // A cancelled read also gets here, so the partial file is closed and kept.
        return result;
    } catch (...) {
        // This close's result and the remove's error code are ignored, since an exception is
        // already on its way out.
        dest.Close();
        std::error_code ignored;
        std::filesystem::remove(destFile, ignored);
        throw;
    }
}

} // namespace talvo
