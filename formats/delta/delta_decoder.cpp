/*
 * DeltaDecode runs one TDeltaDecoder, whose loop reads each block's reference length and kind
 * through a TDeltaCursor that counts the delta bytes it consumes. Every block first reads its R
 * reference bytes. A literal block then checks and writes its bytes, and a copy block is assembled
 * from insert bytes and reference ranges before its CRC is checked and it is written. Any
 * malformed input goes through FailBlock and throws EDeltaError with the CRC message; only a
 * refused write throws the write message. Output goes out block by block, so blocks written before
 * a failure stay written.
 */
#include "delta/delta_decoder.h"

#include <zlib.h>

#include <algorithm>

namespace talvo {

namespace {

constexpr Byte kLiteralKind = 0;
constexpr Byte kCopyKind = 1;
// Two bytes of length, four of source and four of destination.
constexpr std::size_t kCopyEntrySize = 10;

[[noreturn]] void FailBlock()
{
    throw EDeltaError(kDeltaCrcMessage);
}

std::uint32_t Crc32(ByteSpan bytes)
{
    // crc32(0, nullptr, 0) gives zlib's starting value. Every span passed here is at most 2 MiB,
    // so its size fits the uInt cast.
    return std::uint32_t(::crc32(::crc32(0, nullptr, 0), bytes.data(), uInt(bytes.size())));
}

void CheckCrc(ByteSpan bytes, std::uint32_t expected)
{
    if (Crc32(bytes) != expected)
        FailBlock();
}

// Reads the delta stream and counts what it consumed for the progress reports.
class TDeltaCursor {
public:
    explicit TDeltaCursor(TByteSource &delta) : delta_(delta) {}

    void ReadInto(MutableByteSpan into)
    {
        // A short read, including the end of the delta stream, is treated as a bad block, so a
        // stream cut anywhere ends in the CRC error.
        if (delta_.Read(into) != into.size())
            FailBlock();
        // Bytes are counted only once a read has filled the whole span.
        consumed_ += into.size();
    }

    Byte ReadByte()
    {
        Byte value = 0;
        ReadInto({&value, 1});
        return value;
    }

    std::uint32_t ReadU32()
    {
        Byte bytes[4];
        ReadInto(bytes);
        return ReadU32LE(bytes);
    }

    // A signed length field, refused outside 0..2 MiB.
    std::size_t ReadLength()
    {
        // Read as signed: 0xFFFFFFFF is -1 and refused, 0x00200000 (2 MiB) passes, and 0x00200001
        // is refused.
        const auto value = std::int32_t(ReadU32());
        if (value < 0 || value > kDeltaMaxLength)
            FailBlock();
        return std::size_t(value);
    }

    // Fills `buffer` with `length` delta bytes.
    void ReadBlock(Bytes &buffer, std::size_t length)
    {
        buffer.resize(length);
        ReadInto(buffer);
    }

    std::int32_t TakeConsumed()
    {
        // Returns the bytes consumed since the previous call and starts the next count from here.
        const auto consumed = std::int32_t(consumed_ - reported_);
        reported_ = consumed_;
        return consumed;
    }

private:
    TByteSource &delta_;
    std::uint64_t consumed_ = 0;
    std::uint64_t reported_ = 0;
};

struct TCopyEntry {
    std::size_t length;
    std::int64_t source;      // 1-based in the reference block
    std::int64_t destination; // 1-based in the output block
};

TCopyEntry ParseCopyEntry(const Byte *entry)
{
    // The length is two bytes, low byte first. Source and destination are read as signed 32-bit
    // values and then widened, so a field of 0x80000000 or more becomes negative and is refused by
    // the range checks.
    return {std::size_t(entry[0] | entry[1] << 8), std::int32_t(ReadU32LE(entry + 2)),
            std::int32_t(ReadU32LE(entry + 6))};
}

// One call's state: the four working buffers, reused from block to block.
class TDeltaDecoder {
public:
    TDeltaDecoder(TByteSource &delta, TByteSource &reference, TByteSink &output,
                  const TDeltaProgress &onProgress)
        : cursor_(delta), reference_(reference), output_(output), onProgress_(onProgress)
    {
    }

    void Run()
    {
        for (;;) {
            // R is read before the kind, so every block, the end block included, moves the
            // reference forward.
            ReadReferenceBlock(cursor_.ReadLength());
            switch (cursor_.ReadByte()) {
            case kLiteralKind:
                if (!DecodeLiteral())
                    return;
                break;
            case kCopyKind:
                DecodeCopy();
                break;
            default:
                FailBlock();
            }
        }
    }

private:
    // A short reference leaves the block shorter than R; only copy blocks mind.
    void ReadReferenceBlock(std::size_t length)
    {
        referenceBlock_.resize(length);
        // The block shrinks to what the reference actually gave, and it is whole only if that
        // equals R.
        referenceBlock_.resize(reference_.Read(referenceBlock_));
        referenceWhole_ = referenceBlock_.size() == length;
    }

    // False at the end block.
    bool DecodeLiteral()
    {
        const std::size_t length = cursor_.ReadLength();
        // The end block stops here, before any CRC is read.
        if (length == 0)
            return false;
        const std::uint32_t crc = cursor_.ReadU32();
        cursor_.ReadBlock(literal_, length);
        // Progress is reported once the literal's bytes are read, before the CRC check, so a block
        // that then fails is still reported.
        ReportProgress();
        CheckCrc(literal_, crc);
        Emit(literal_);
        return true;
    }

    void DecodeCopy()
    {
        const std::uint32_t outputCrc = cursor_.ReadU32();
        const std::uint32_t referenceCrc = cursor_.ReadU32();
        // Only copy blocks need the whole R bytes; literal blocks accept a reference that ended
        // early.
        if (!referenceWhole_)
            FailBlock();
        CheckCrc(referenceBlock_, referenceCrc);
        const std::size_t insertLength = cursor_.ReadLength();
        const std::size_t tableLength = cursor_.ReadLength();
        // The insert bytes reuse the literal buffer.
        cursor_.ReadBlock(literal_, insertLength);
        cursor_.ReadBlock(table_, tableLength);
        // The whole block is built and checked before anything is written, so a copy block with a
        // wrong CRC writes nothing.
        BuildCopyBlock();
        CheckCrc(outputBlock_, outputCrc);
        Emit(outputBlock_);
    }

    // Entries in order; insert bytes fill each gap before a destination, and
    // those after the last entry are not used.
    void BuildCopyBlock()
    {
        outputBlock_.clear();
        std::size_t insertUsed = 0;
        // A table remainder shorter than one entry is skipped: T = 13 gives one entry.
        for (std::size_t at = 0; at + kCopyEntrySize <= table_.size(); at += kCopyEntrySize) {
            // One report per entry; a copy block without entries reports nothing, and its bytes
            // are counted in the next report.
            ReportProgress();
            const TCopyEntry entry = ParseCopyEntry(table_.data() + at);
            const auto inserts = InsertsBefore(entry, insertUsed);
            const auto copied = ReferenceRange(entry);
            // Written as a subtraction so the sum cannot overflow; the block never grows past
            // kDeltaMaxLength, so the right side cannot go negative.
            if (inserts.size() + copied.size() > kDeltaMaxLength - outputBlock_.size())
                FailBlock();
            outputBlock_.insert(outputBlock_.end(), inserts.begin(), inserts.end());
            outputBlock_.insert(outputBlock_.end(), copied.begin(), copied.end());
            insertUsed += inserts.size();
        }
    }

    // The insert bytes between the output's end and the entry's destination.
    ByteSpan InsertsBefore(const TCopyEntry &entry, std::size_t insertUsed) const
    {
        // Destinations are 1-based: with 4 output bytes, destination 5 gives gap 0 and destination
        // 7 takes two insert bytes.
        const std::int64_t gap = entry.destination - 1 - std::int64_t(outputBlock_.size());
        // A gap behind the output, such as destination 2 after 3 bytes, or one longer than the
        // unused insert bytes, is refused.
        if (gap < 0 || std::uint64_t(gap) > literal_.size() - insertUsed)
            FailBlock();
        return ByteSpan(literal_).subspan(insertUsed, std::size_t(gap));
    }

    // A zero-length copy reads nothing, wherever its source points.
    ByteSpan ReferenceRange(const TCopyEntry &entry) const
    {
        // Returning before the source check lets an entry such as {0, 0, 3} pass.
        if (entry.length == 0)
            return {};
        const std::int64_t start = entry.source - 1;
        // Source 10 with length 2 in a 10-byte block gives start 9 and only 1 byte left, so it is
        // refused.
        if (start < 0 || std::uint64_t(start) > referenceBlock_.size() ||
            entry.length > referenceBlock_.size() - std::size_t(start))
            FailBlock();
        return ByteSpan(referenceBlock_).subspan(std::size_t(start), entry.length);
    }

    void ReportProgress()
    {
        // An empty callback means nobody asked for progress.
        if (onProgress_)
            onProgress_(cursor_.TakeConsumed());
    }

    void Emit(ByteSpan bytes)
    {
        if (!output_.Write(bytes))
            throw EDeltaError(kDeltaWriteMessage);
    }

    TDeltaCursor cursor_;
    TByteSource &reference_;
    TByteSink &output_;
    // Refers to the caller's callback, so the decoder must not outlive the DeltaDecode call that
    // made it.
    const TDeltaProgress &onProgress_;
    Bytes literal_; // a literal block's bytes, or a copy block's insert bytes
    Bytes referenceBlock_;
    // Set again for every block by ReadReferenceBlock.
    bool referenceWhole_ = true;
    Bytes outputBlock_;
    Bytes table_;
};

} // namespace

void DeltaDecode(TByteSource &delta, TByteSource &reference, TByteSink &output,
                 const TDeltaProgress &onProgress)
{
    // The decoder is a temporary that lives only for this one call.
    TDeltaDecoder(delta, reference, output, onProgress).Run();
}

} // namespace talvo
