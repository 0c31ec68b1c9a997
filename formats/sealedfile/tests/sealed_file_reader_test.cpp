// The sealed-file reader on files made by the test writer, whole and damaged.
#include "sealedfile/sealed_file_reader.h"

#include "sealed/seal_error.h"
#include "sealedfile/tests/sealed_file_writer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace talvo {
namespace {

namespace fs = std::filesystem;
using testing::TSealedFileLayout;
using testing::WriteSealedFile;

// Pass phrase for every encrypted fixture unless a case passes its own; the reader must be given
// the same bytes to open them.
const Bytes kPin = {'B', 'a', 'c', 'k', 'u', 'p', '-', 'P', 'I', 'N'};

// Text-like data that every codec compresses, with a counter so no two pieces match.
Bytes Plain(std::size_t size)
{
    // Each byte is a phrase character shifted by (i / 4096) % 3: i = 0 gives 's', i = 4096 gives
    // 't', and i = 12288 is back to 's', so the shift repeats every 12288 bytes.
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = Byte("sealed backup data "[i % 19] + (i / 4096) % 3);
    return bytes;
}

// What one call to the reader left behind: result stays empty when it raised, progress holds each
// percentage in call order, and dest holds the destination's bytes only when that file still
// exists afterwards.
struct TReadOutcome {
    std::optional<THugeFileResult> result;
    std::string error; // the message when it raised
    std::vector<int> progress;
    bool destExists = false;
    Bytes dest;
};

class SealedFileReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "talvo-sealed-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        source_ = folder_ / "source.bkp";
        dest_ = folder_ / "restored.bin";
    }
    void TearDown() override { fs::remove_all(folder_); }

    void Save(const Bytes &file) { testing::SaveFile(source_, file); }

    // Runs the reader once from source_ into dest_. Only ESealError is caught, so any other
    // exception fails the test. cancelOnCall = n asks for a cancel on the n-th progress call; 0
    // never cancels because the count is at least 1 when compared.
    TReadOutcome Read(ByteSpan pass = kPin, TKeyHash keyHash = kDefaultKeyHash, unsigned workers = 4,
                      int cancelOnCall = 0)
    {
        TReadOutcome outcome;
        // The reader must hand in cancel as false on every call; only the chosen call sets it.
        auto onProgress = [&](int percent, bool &cancel) {
            EXPECT_FALSE(cancel);
            outcome.progress.push_back(percent);
            cancel = int(outcome.progress.size()) == cancelOnCall;
        };
        try {
            outcome.result =
                SealDecompressAndDecryptHugeFile(source_, dest_, pass, keyHash, onProgress, workers);
        } catch (const ESealError &e) {
            outcome.error = e.what();
        }
        // Checked after success and failure alike, so tests can confirm that a failed read removed
        // its output.
        outcome.destExists = fs::exists(dest_);
        if (outcome.destExists) {
            std::ifstream in(dest_, std::ios::binary);
            outcome.dest = Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return outcome;
    }

    // Wraps a path in double quotes, the form the reader's error messages use for file names.
    std::string Q(const fs::path &path) const { return "\"" + path.string() + "\""; }

    fs::path folder_, source_, dest_;
};

TEST_F(SealedFileReaderTest, OpensEveryModeAlikeOnOneWorkerAndOnSeveral)
{
    const Bytes plain = Plain(20000);
    struct TKey {
        const char *name;
        Bytes pass;
        TKeyHash keyHash;
    };
    const TKey keys[] = {{"RIPEMD-256", kPin, TKeyHash::RipeMD256},
                         {"RIPEMD-128", kPin, TKeyHash::RipeMD128},
                         {"not encrypted", {}, kDefaultKeyHash}};
    // Every pairing of mode and key is written with 3000-byte pieces and read with one worker and
    // with four; equal output and progress show that the worker count changes neither.
    for (const int mode : {0, 1, 2, 5, 7, 8, 9}) {
        for (const auto &key : keys) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", " + key.name);
            Save(
                WriteSealedFile(plain, key.pass, {.mode = mode, .bufferSize = 3000, .keyHash = key.keyHash}));
            const auto one = Read(key.pass, key.keyHash, 1);
            const auto many = Read(key.pass, key.keyHash, 4);
            EXPECT_EQ(one.result, THugeFileResult::Completed) << one.error;
            EXPECT_EQ(one.dest, plain);
            EXPECT_EQ(many.dest, plain);
            EXPECT_EQ(many.progress, one.progress);
            // 20000 / 3000 gives six full pieces and one of 2000 bytes, so seven buffers and seven
            // calls.
            ASSERT_EQ(one.progress.size(), 7u); // 20000 bytes in pieces of 3000
            EXPECT_TRUE(std::is_sorted(one.progress.begin(), one.progress.end()));
            EXPECT_EQ(one.progress.back(), 100);
        }
    }
}

TEST_F(SealedFileReaderTest, CutsFilesAtTheModesBlockSize)
{
    // The backup program's own cut: 2.5 buffers of 512 KiB in mode 1.
    const Bytes plain = Plain(5 * 512 * 1024 / 2);
    // bufferSize is left at 0, so the writer cuts at SealBlockSize(1); 1310720 bytes make two full
    // buffers and a half one, hence three calls.
    Save(WriteSealedFile(plain, kPin, {.mode = 1}));
    const auto outcome = Read();
    EXPECT_EQ(outcome.dest, plain);
    EXPECT_EQ(outcome.progress.size(), 3u);
}

TEST(HugeFilePercent, RoundsToTheNearestWholeNumberHalvesToEven)
{
    struct TRow {
        std::uint64_t position, size;
        int percent;
    };
    const TRow rows[] = {{0, 7, 0},        {1, 200, 0},    {3, 200, 2},
                         {5, 200, 2},      {7, 200, 4},    {1, 3, 33},
                         {2, 3, 67},       {7, 7, 100},    {1ull << 40, 1ull << 41, 50},
                         {999, 1000, 100}, {994, 1000, 99}};
    for (const auto &row : rows)
        EXPECT_EQ(HugeFilePercent(row.position, row.size), row.percent) << row.position << "/" << row.size;
}

TEST_F(SealedFileReaderTest, ThreeEqualBuffersReportRisingPercentagesTo100)
{
    // 128 + 3 x (24 + 100) = 500 bytes: the buffers end at 252, 376 and 500.
    Save(WriteSealedFile(Plain(300), {}, {.mode = 0, .noCRC = true, .bufferSize = 100}));
    // Confirms the assumed layout before the percentages rely on it.
    ASSERT_EQ(fs::file_size(source_), 500u);
    // Each percentage is a buffer's end over the file size: 252/500 is 50.4, 376/500 is 75.2 and
    // 500/500 is 100.
    EXPECT_EQ(Read().progress, (std::vector<int>{50, 75, 100}));
}

TEST_F(SealedFileReaderTest, ReadsTheEdgeLayoutsOfTheFormat)
{
    struct TCase {
        const char *name;
        Bytes file;
        Bytes expected;
        std::size_t progressCalls;
    };
    // The file is unencrypted, so the reader must ignore the check CRC at bytes 9 to 12 and the
    // other header bytes flipped here.
    Bytes garbageCheck = WriteSealedFile(Plain(50), {}, {.mode = 2});
    for (const std::size_t i : {9, 10, 11, 12, 28, 60, 127})
        garbageCheck[i] ^= 0x5A;
    garbageCheck[13] = 0; // the mode only sizes the first work buffer
    Bytes farExtra = WriteSealedFile(Plain(50), kPin, {.mode = 1});
    // An extra length of 0xFFFFFFFF skips past the end, which the reader treats as a file with no
    // buffers rather than as an error.
    WriteU32LE(&farExtra[14], 0xFFFFFFFF);
    const TCase cases[] = {
        {"header only, correct check block: empty output", WriteSealedFile({}, kPin), {}, 0},
        {"header and extra only", WriteSealedFile({}, kPin, {.extraLength = 9}), {}, 0},
        {"unencrypted with garbage check block and CRC", garbageCheck, Plain(50), 1},
        {"extra bytes skipped before the first buffer",
         WriteSealedFile(Plain(70), kPin, {.mode = 7, .extraLength = 5}), Plain(70), 1},
        {"extra length beyond the end: no buffer", farExtra, {}, 0},
        {"buffers without CRC",
         WriteSealedFile(Plain(7000), kPin, {.mode = 5, .noCRC = true, .bufferSize = 2000}), Plain(7000), 4},
    };
    // Every layout must complete with exactly the expected output and one progress call per
    // buffer; 7000 bytes in pieces of 2000 make four.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Save(c.file);
        const auto outcome = Read();
        EXPECT_EQ(outcome.result, THugeFileResult::Completed) << outcome.error;
        EXPECT_EQ(outcome.dest, c.expected);
        EXPECT_EQ(outcome.progress.size(), c.progressCalls);
    }
}

TEST_F(SealedFileReaderTest, FailuresRaiseTheirMessageAndDeleteTheOutput)
{
    // Five 100-byte buffers in mode 0. The offsets below assume each buffer takes 24 header bytes
    // plus 100 payload bytes, so the second starts at 128 + 124 = 252.
    const Bytes good = WriteSealedFile(Plain(500), kPin, {.mode = 0, .bufferSize = 100});
    const std::size_t firstBuffer = 128;
    const std::size_t secondBuffer = firstBuffer + 24 + 100;
    auto withByte = [&](std::size_t at, Byte value) {
        Bytes file = good;
        file[at] = value;
        return file;
    };
    auto cutAt = [&](std::size_t size) { return Bytes(good.begin(), good.begin() + std::ptrdiff_t(size)); };
    Bytes hugePacked = good;
    // Offsets into the second buffer's header used below, as the case names state: +0 magic, +4
    // packed size, +12 CRC, +16 mode, +20 its own extra length.
    WriteU32LE(&hugePacked[secondBuffer + 4], 0xFFFFFFF0);
    Bytes innerExtra = good;
    WriteU32LE(&innerExtra[secondBuffer + 20], 1);
    Bytes badMagic = good;
    badMagic[0] = 'X';
    const std::string source = Q(source_);

    struct TCase {
        const char *name;
        Bytes file;
        Bytes pass;
        TKeyHash keyHash;
        std::string message;
        std::size_t progressCalls;
    };
    // Header failures report no progress; failures in the second buffer report exactly one call,
    // for the first buffer, which opened.
    const TCase cases[] = {
        {"empty file", {}, kPin, kDefaultKeyHash, "Cannot read from file " + source, 0},
        {"header cut at 127 bytes", cutAt(127), kPin, kDefaultKeyHash, "Cannot read from file " + source, 0},
        {"magic other than EHFS", badMagic, kPin, kDefaultKeyHash,
         "File " + source + " is not a sealed huge file or has invalid header.", 0},
        {"encrypted file, no pass phrase",
         good,
         {},
         kDefaultKeyHash,
         "Cannot decrypt file " + source + ". Please specify password.",
         0},
        {"wrong key hash", good, kPin, TKeyHash::RipeMD128,
         "Cannot decrypt file " + source + ". Invalid password.", 0},
        {"wrong pass phrase",
         good,
         {'x'},
         kDefaultKeyHash,
         "Cannot decrypt file " + source + ". Invalid password.",
         0},
        {"altered check block", withByte(60, good[60] ^ 0x10), kPin, kDefaultKeyHash,
         "Cannot decrypt file " + source + ". Invalid password.", 0},
        {"ends inside a buffer header", cutAt(secondBuffer + 10), kPin, kDefaultKeyHash,
         "Cannot read buffer header from file " + source, 1},
        {"ends inside a payload", cutAt(secondBuffer + 24 + 99), kPin, kDefaultKeyHash,
         "Cannot read buffer from file " + source, 1},
        {"packed size far beyond the file", hugePacked, kPin, kDefaultKeyHash,
         "Cannot read buffer from file " + source, 1},
        {"buffer CRC altered", withByte(secondBuffer + 12, good[secondBuffer + 12] ^ 1), kPin,
         kDefaultKeyHash, "Decompression error.", 1},
        {"buffer magic altered", withByte(secondBuffer, 'X'), kPin, kDefaultKeyHash, "Decompression error.",
         1},
        {"buffer mode 10", withByte(secondBuffer + 16, 10), kPin, kDefaultKeyHash, "Decompression error.", 1},
        {"buffer with its own extra length", innerExtra, kPin, kDefaultKeyHash, kSealLengthMessage, 1},
    };
    // For every failure the result is empty, the message matches exactly, the destination is gone
    // and the source remains.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Save(c.file);
        const auto outcome = Read(c.pass, c.keyHash);
        EXPECT_FALSE(outcome.result.has_value());
        EXPECT_EQ(outcome.error, c.message);
        EXPECT_EQ(outcome.progress.size(), c.progressCalls);
        EXPECT_FALSE(outcome.destExists);
        EXPECT_TRUE(fs::exists(source_));
    }
}

TEST_F(SealedFileReaderTest, ReportsTheFirstFailureInFileOrderDespiteReadingAhead)
{
    // Buffer 3 does not open and the file is cut inside buffer 8; eight
    // workers have read past buffer 3 before it fails.
    Bytes file = WriteSealedFile(Plain(800), kPin, {.mode = 0, .bufferSize = 100});
    // 128 + 2 × 124 = 376 starts the third buffer. Flipping its CRC byte makes it fail, and
    // dropping 50 bytes cuts into the last of the 800 / 100 = 8 buffers.
    const std::size_t third = 128 + 2 * 124;
    file[third + 12] ^= 1;
    file.resize(file.size() - 50);
    Save(file);
    const auto outcome = Read(kPin, kDefaultKeyHash, 8);
    EXPECT_EQ(outcome.error, "Decompression error.");
    // Only buffers 1 and 2 are reported, so the later truncation seen by read-ahead workers does
    // not replace the earlier error.
    EXPECT_EQ(outcome.progress.size(), 2u);
    EXPECT_FALSE(outcome.destExists);

    // A cancel before the bad buffer ends the read first.
    const auto cancelled = Read(kPin, kDefaultKeyHash, 8, 2);
    EXPECT_EQ(cancelled.result, THugeFileResult::Cancelled);
    const Bytes plain = Plain(800);
    EXPECT_EQ(cancelled.dest, Bytes(plain.begin(), plain.begin() + 200));
}

TEST_F(SealedFileReaderTest, CancelAfterTheFirstCallKeepsExactlyTheFirstBuffer)
{
    const Bytes plain = Plain(5000);
    Save(WriteSealedFile(plain, kPin, {.mode = 2, .bufferSize = 1000}));
    // With one worker and with four, the destination keeps only the first 1000-byte buffer, not
    // data other workers had already opened.
    for (const unsigned workers : {1u, 4u}) {
        const auto outcome = Read(kPin, kDefaultKeyHash, workers, 1);
        EXPECT_EQ(outcome.result, THugeFileResult::Cancelled);
        EXPECT_EQ(outcome.progress.size(), 1u);
        EXPECT_EQ(outcome.dest, Bytes(plain.begin(), plain.begin() + 1000));
    }
}

TEST_F(SealedFileReaderTest, OpenAndCreateFailuresNameTheirFile)
{
    // SetUp made a fresh folder and nothing was saved, so source_ does not exist.
    const auto missing = Read();
    EXPECT_EQ(missing.error, "Cannot open file " + Q(source_));
    EXPECT_FALSE(missing.destExists);

    Save(WriteSealedFile(Plain(10), kPin));
    // The parent folder does not exist, so creating the destination fails; the source must stay.
    dest_ = folder_ / "no-such-folder" / "restored.bin";
    const auto uncreatable = Read();
    EXPECT_EQ(uncreatable.error, "Cannot create file " + Q(dest_));
    EXPECT_TRUE(fs::exists(source_));
}

// Caps the size of files this process writes; a write past it fails with EFBIG.
class TFileSizeCap {
public:
    // SIGXFSZ is ignored while the cap holds, since its default action ends the process; the old
    // handler is kept for the destructor.
    explicit TFileSizeCap(rlim_t bytes) : oldSignal_(std::signal(SIGXFSZ, SIG_IGN))
    {
        // Only the soft limit is lowered; the saved limit keeps both values so the destructor can
        // put them back.
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit capped = old_;
        capped.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~TFileSizeCap()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    // Not copyable, so the saved limit and handler are restored once.
    TFileSizeCap(const TFileSizeCap &) = delete;
    TFileSizeCap &operator=(const TFileSizeCap &) = delete;

private:
    rlimit old_{};
    void (*oldSignal_)(int);
};

TEST_F(SealedFileReaderTest, AFailedWriteRaisesAndDeletesTheOutput)
{
    // The source is saved before the cap, because the cap applies to every file this process
    // writes.
    Save(WriteSealedFile(Plain(20000), kPin, {.mode = 1, .bufferSize = 4000}));
    TReadOutcome outcome;
    {
        // The 20000-byte output passes 10000 bytes while the third 4000-byte buffer (bytes 8000 to
        // 12000) is written.
        const TFileSizeCap cap(10000);
        // The read runs inside the scope, so the cap is lifted before the expectations and
        // TearDown.
        outcome = Read();
    }
    EXPECT_EQ(outcome.error, "Cannot write to file " + Q(dest_));
    EXPECT_FALSE(outcome.destExists);
}

TEST_F(SealedFileReaderTest, ReplacesAnExistingDestinationAndTakesLongNames)
{
    const Bytes plain = Plain(3000);
    Save(WriteSealedFile(plain, kPin, {.mode = 8}));
    // A 249-character name: 245 'n' characters plus ".bin".
    dest_ = folder_ / (std::string(245, 'n') + ".bin");
    // A 90000-byte destination already exists; the 3000-byte result must replace it entirely, not
    // just overwrite its start.
    testing::SaveFile(dest_, Plain(90000));
    const auto outcome = Read();
    EXPECT_EQ(outcome.result, THugeFileResult::Completed) << outcome.error;
    EXPECT_EQ(outcome.dest, plain);
}

} // namespace
} // namespace talvo
