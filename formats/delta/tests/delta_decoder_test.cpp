// DeltaDecode against streams made by the test writer, and against damaged ones.
#include "delta/delta_decoder.h"
#include "common/memory_stream.h"
#include "delta/tests/delta_writer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace talvo {
namespace {

using testing::TDeltaWriter;

// The text's characters as bytes.
Bytes B(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// 0, 1, 2, ... wrapping at 251, so every slice is easy to tell apart.
Bytes Counting(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = Byte(i % 251);
    return bytes;
}

Bytes Slice(const Bytes &bytes, std::size_t from, std::size_t count)
{
    // Copies count bytes starting at from; the range must lie inside bytes.
    return Bytes(bytes.begin() + std::ptrdiff_t(from), bytes.begin() + std::ptrdiff_t(from + count));
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct TDecoded {
    Bytes output;
    std::vector<std::int32_t> progress;
};

// Decodes from memory and records every progress report in order; errors reach the caller as
// exceptions.
TDecoded Decode(const Bytes &delta, const Bytes &reference)
{
    TMemorySource deltaSource(delta);
    TMemorySource referenceSource(reference);
    TMemorySink sink;
    TDecoded decoded;
    DeltaDecode(deltaSource, referenceSource, sink, [&](std::int32_t n) { decoded.progress.push_back(n); });
    decoded.output = sink.Data();
    return decoded;
}

// 400 bytes, so a literal block with R = 395 leaves only 5 for the next block.
const Bytes kReference = Counting(400);

struct TGoodCase {
    const char *name;
    Bytes delta;
    Bytes expected;
};

TEST(DeltaDecode, RebuildsWellFormedStreams)
{
    const Bytes ref = kReference;
    // In the literal case R = 100 skips reference bytes 0..99, so the copy block's reference is
    // bytes 100..109 and {3, 1, 1} copies the first three. With 2 bytes already out, destination 3
    // gives gap 0 and "xy" is never used. Destination 5 on an empty output takes the four inserts
    // "abcd" and then copies 3 bytes: 7 in all. Empty blocks have CRC 0.
    const TGoodCase cases[] = {
        {"only an end block gives an empty output", TDeltaWriter().End().Data(), {}},
        {"a literal block consumes its R reference bytes",
         TDeltaWriter()
             .Literal(B("new"), 100)
             .Copy(Slice(ref, 100, 10), Slice(ref, 100, 3), {}, {{3, 1, 1}})
             .End()
             .Data(),
         Join({B("new"), Slice(ref, 100, 3)})},
        {"a destination at the output position inserts nothing",
         TDeltaWriter()
             .Copy(Slice(ref, 0, 10), Join({Slice(ref, 0, 2), Slice(ref, 3, 3)}), B("xy"),
                   {{2, 1, 1}, {3, 4, 3}})
             .End()
             .Data(),
         Join({Slice(ref, 0, 2), Slice(ref, 3, 3)})},
        {"{L=3, s=1, d=5} after 4 insert bytes gives 7 bytes",
         TDeltaWriter()
             .Copy(Slice(ref, 0, 8), Join({B("abcd"), Slice(ref, 0, 3)}), B("abcd"), {{3, 1, 5}})
             .End()
             .Data(),
         Join({B("abcd"), Slice(ref, 0, 3)})},
        {"insert bytes after the last entry are dropped",
         TDeltaWriter()
             .Copy(Slice(ref, 0, 4), Join({B("AB"), Slice(ref, 0, 2)}), B("ABCDEFG"), {{2, 1, 3}})
             .End()
             .Data(),
         Join({B("AB"), Slice(ref, 0, 2)})},
        {"repeated and backward sources",
         TDeltaWriter()
             .Copy(Slice(ref, 0, 20), Join({Slice(ref, 10, 5), Slice(ref, 10, 5), Slice(ref, 2, 4)}), {},
                   {{5, 11, 1}, {5, 11, 6}, {4, 3, 11}})
             .End()
             .Data(),
         Join({Slice(ref, 10, 5), Slice(ref, 10, 5), Slice(ref, 2, 4)})},
        {"a zero-length entry copies nothing wherever its source points",
         TDeltaWriter().Copy(Slice(ref, 0, 6), B("ab"), B("ab"), {{0, 0, 3}}).End().Data(), B("ab")},
        {"empty reference and output blocks are checked against CRC 0",
         TDeltaWriter().Copy({}, {}, {}, {}).Copy(Slice(ref, 0, 5), {}, B("unused"), {}).End().Data(),
         {}},
        {"an end block may consume reference bytes too", TDeltaWriter().Literal(B("z")).End(50).Data(),
         B("z")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case decodes from the start of the same reference.
        EXPECT_EQ(Decode(c.delta, ref).output, c.expected);
    }
}

TEST(DeltaDecode, IgnoresATableRemainderShorterThanAnEntry)
{
    // T = 13: one entry and three bytes that do not make a second one.
    const Bytes block = Slice(kReference, 0, 4);
    // Built by hand: R = 4, kind 1, output and reference CRCs, A = 0, T = 13, entry {4, 1, 1},
    // then three stray bytes. The output equals the reference block, so both CRCs are the same.
    const auto delta = TDeltaWriter()
                           .Int32(4)
                           .Byte8(1)
                           .Int32(TDeltaWriter::Crc(block))
                           .Int32(TDeltaWriter::Crc(block))
                           .Int32(0)
                           .Int32(13)
                           .Int16(4)
                           .Int32(1)
                           .Int32(1)
                           .Raw(B("\x01\x02\x03"))
                           .End()
                           .Data();
    EXPECT_EQ(Decode(delta, kReference).output, block);
}

TEST(DeltaDecode, AcceptsAnOutputBlockOfExactly2MiBAndRefusesOneByteMore)
{
    // 32 entries of 65535 reference bytes, each after one insert byte: 2 MiB
    // exactly; one more insert byte before the first entry makes it too long.
    const Bytes block = Counting(65535);
    // Each entry copies 65535 bytes after one insert byte: 32 × 65536 = 2,097,152, exactly 2 MiB.
    // Destinations follow the running output size plus one.
    auto build = [&](std::size_t extraInserts) {
        const Bytes inserts(32 + extraInserts, Byte('+'));
        Bytes output;
        std::vector<testing::TDeltaCopyEntry> entries;
        for (std::size_t k = 0; k < 32; ++k) {
            output.insert(output.end(), k == 0 ? 1 + extraInserts : 1, Byte('+'));
            entries.push_back({65535, 1, std::int32_t(output.size() + 1)});
            output.insert(output.end(), block.begin(), block.end());
        }
        TDeltaWriter writer;
        writer.Int32(65535).Byte8(1).Int32(TDeltaWriter::Crc(output)).Int32(TDeltaWriter::Crc(block));
        writer.Int32(std::int32_t(inserts.size())).Int32(std::int32_t(entries.size() * 10)).Raw(inserts);
        for (const auto &e : entries)
            writer.Int16(e.length).Int32(e.source).Int32(e.destination);
        return std::pair{writer.End().Data(), output};
    };
    const auto [exact, exactOutput] = build(0);
    ASSERT_EQ(exactOutput.size(), std::size_t(kDeltaMaxLength));
    EXPECT_EQ(Decode(exact, block).output, exactOutput);

    const auto [over, overOutput] = build(1);
    ASSERT_EQ(overOutput.size(), std::size_t(kDeltaMaxLength) + 1);
    // The extra byte makes the last entry push the block one byte past the limit.
    EXPECT_THROW(Decode(over, block), EDeltaError);
}

TEST(DeltaDecode, ReportsDeltaBytesConsumedSincePreviousReport)
{
    const Bytes ref = kReference;
    // A literal block's header is R, kind, N and CRC, 13 bytes. A copy block's header is 21 bytes,
    // and here it is followed by 1 insert byte and two 10-byte entries. The second entry reports
    // 0. The end block's bytes come after the last report and are never reported.
    const auto delta =
        TDeltaWriter()
            .Literal(B("hello"))                                                      // 13 + 5
            .Copy(Slice(ref, 0, 9), Slice(ref, 0, 6), B("i"), {{3, 1, 1}, {3, 4, 4}}) // 21 + 1 + 20
            .Copy({}, {}, {}, {})                                                     // no entry: carried on
            .Literal(B("bye"))                                                        // 21 + 13 + 3
            .End()
            .Data();
    EXPECT_EQ(Decode(delta, ref).progress, (std::vector<std::int32_t>{18, 42, 0, 37}));
}

struct TBadCase {
    const char *name;
    Bytes delta;
};

TEST(DeltaDecode, RaisesCrcErrorOnEveryBadBlock)
{
    const Bytes ref = kReference;
    const Bytes block = Slice(ref, 0, 10);
    // Writes a copy block header whose reference CRC matches the 10-byte block, so a failure must
    // come from the given insert and table lengths.
    auto copyHead = [&](std::int32_t inserts, std::int32_t table) {
        TDeltaWriter w;
        w.Int32(10).Byte8(1).Int32(0).Int32(TDeltaWriter::Crc(block)).Int32(inserts).Int32(table);
        return w;
    };
    // A few traced: source 10 with length 2 needs bytes 10 and 11 of a 10-byte block; destination
    // 2 after 3 output bytes is behind the output; destination 10 needs 9 insert bytes but only 4
    // are given; a literal with R = 395 leaves 5 reference bytes for a 10-byte block; an empty
    // stream fails on its first length.
    const TBadCase cases[] = {
        {"kind byte 2", TDeltaWriter().Int32(0).Byte8(2).End().Data()},
        {"literal CRC differs",
         TDeltaWriter().Int32(0).Byte8(0).Int32(3).Int32(0x12345678).Raw(B("abc")).End().Data()},
        {"reference CRC differs", TDeltaWriter().Copy(Slice(ref, 1, 10), {}, {}, {}).End().Data()},
        {"output CRC differs", TDeltaWriter().Copy(block, B("wrong"), {}, {{3, 1, 1}}).End().Data()},
        {"negative reference length", TDeltaWriter().End(-1).Data()},
        {"reference length above 2 MiB", TDeltaWriter().End(kDeltaMaxLength + 1).Data()},
        {"negative literal length", TDeltaWriter().Int32(0).Byte8(0).Int32(-5).Data()},
        {"literal length above 2 MiB", TDeltaWriter().Int32(0).Byte8(0).Int32(kDeltaMaxLength + 1).Data()},
        {"insert length above 2 MiB", copyHead(kDeltaMaxLength + 1, 0).End().Data()},
        {"negative table length", copyHead(0, -10).End().Data()},
        {"copy source 0", TDeltaWriter().Copy(block, Slice(ref, 0, 2), {}, {{2, 0, 1}}).End().Data()},
        {"copy runs past the reference block",
         TDeltaWriter().Copy(block, Slice(ref, 9, 1), {}, {{2, 10, 1}}).End().Data()},
        {"copy source far past the block",
         TDeltaWriter().Copy(block, {}, {}, {{1, 0x7fffffff, 1}}).End().Data()},
        {"destination behind the output position",
         TDeltaWriter().Copy(block, Slice(ref, 0, 4), {}, {{3, 1, 1}, {1, 1, 2}}).End().Data()},
        {"destination 0", TDeltaWriter().Copy(block, {}, {}, {{1, 1, 0}}).End().Data()},
        {"gap longer than the insert bytes",
         TDeltaWriter().Copy(block, {}, B("abcd"), {{1, 1, 10}}).End().Data()},
        {"copy block over a reference that ended early",
         TDeltaWriter().Literal(B("x"), 395).Copy(block, block, {}, {{10, 1, 1}}).End().Data()},
        {"stream ends without an end block", TDeltaWriter().Literal(B("x")).Data()},
        {"empty stream", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Decode(c.delta, ref);
            ADD_FAILURE() << "decoded without error";
        } catch (const EDeltaError &e) {
            // Every kind of bad block gives the same message, so the text is checked as well as
            // the type.
            EXPECT_STREQ(e.what(), kDeltaCrcMessage);
        }
    }
}

TEST(DeltaDecode, EveryTruncationOfAValidStreamEndsInCrcError)
{
    const Bytes ref = kReference;
    const auto whole =
        TDeltaWriter()
            .Literal(B("header"), 7)
            .Copy(Slice(ref, 7, 30), Join({B("in"), Slice(ref, 7, 12)}), B("ins"), {{5, 1, 3}, {7, 6, 8}})
            .Literal(B("tail"))
            .End()
            .Data();
    ASSERT_NO_THROW(Decode(whole, ref));
    // Every prefix, the empty one included, stops before or inside the end block, so none can
    // decode completely.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE("cut at " + std::to_string(size));
        EXPECT_THROW(Decode(Slice(whole, 0, size), ref), EDeltaError);
    }
}

class TFailingSink final : public TByteSink {
public:
    // Refuses every write.
    bool Write(ByteSpan) override { return false; }
};

TEST(DeltaDecode, ReportsAFailedWrite)
{
    // The stream itself is valid; the only failure is the sink's, so the write message is expected
    // instead of the CRC one.
    const auto delta = TDeltaWriter().Literal(B("abc")).End().Data();
    TMemorySource deltaSource(delta);
    TMemorySource referenceSource({});
    TFailingSink sink;
    try {
        DeltaDecode(deltaSource, referenceSource, sink);
        ADD_FAILURE() << "a lost write went unreported";
    } catch (const EDeltaError &e) {
        EXPECT_STREQ(e.what(), kDeltaWriteMessage);
    }
}

} // namespace
} // namespace talvo
