// DecodeSealedFile on files sealed by the test writer
// (formats/sealedfile/tests/sealed_file_writer.h) under either key hash.
#include "datamodule/decode_sealed_file.h"

#include "sealed/seal_error.h"
#include "sealed/sealed_string.h"
#include "sealedfile/tests/sealed_file_writer.h"
#include "tests/test_support.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace talvo {
namespace {

const QString kPin = QStringLiteral("1234-PIN");

// 4000 numbered lines make 114,890 bytes in all (100,000 of fixed text plus 14,890 digits), many
// times the 4096-byte buffer the writer is given, so decoding crosses many buffers.
QByteArray Plain()
{
    QByteArray plain;
    for (int line = 0; line < 4000; ++line) {
        plain += "line " + QByteArray::number(line) + " of a restored file\n";
    }
    return plain;
}

ByteSpan Span(const QByteArray &bytes)
{
    // A view of the array's bytes, valid only while the array lives. In WriteSealed, the temporary
    // from Plain() lasts to the end of the statement that uses the view.
    return {reinterpret_cast<const Byte *>(bytes.constData()), std::size_t(bytes.size())};
}

// Seals Plain() with kPin under the given key hash into "backup.bkp" in the folder and returns its
// path.
QString WriteSealed(const QTemporaryDir &folder, TKeyHash keyHash)
{
    const QString path = folder.filePath(QStringLiteral("backup.bkp"));
    const std::string pin = kPin.toStdString();
    testing::TSealedFileLayout layout;
    layout.keyHash = keyHash;
    layout.bufferSize = 4096;
    testing::SaveFile(path.toStdString(), testing::WriteSealedFile(Span(Plain()), AsBytes(pin), layout));
    return path;
}

class DecodeSealedFileByKeyHash : public ::testing::TestWithParam<TKeyHash> {};

TEST_P(DecodeSealedFileByKeyHash, OpensTheFileAndReplacesTheTarget)
{
    QTemporaryDir folder;
    const QString source = WriteSealed(folder, GetParam());
    const QString target = folder.filePath(QStringLiteral("restored.txt"));
    test::WriteFile(target, "an older copy");

    EXPECT_EQ(DecodeSealedFile(source, target, kPin), THugeFileResult::Completed);

    EXPECT_EQ(test::ReadFile(target), Plain());
    // Only the source and the target remain, so no temporary name is left beside the target.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

INSTANTIATE_TEST_SUITE_P(KeyHashes, DecodeSealedFileByKeyHash,
                         ::testing::Values(TKeyHash::RipeMD256, TKeyHash::RipeMD128));

struct FailureCase {
    const char *name;
    const char *pin;
    int truncateTo; // 0: whole file
    bool wrongPassword;
};

void PrintTo(const FailureCase &row, std::ostream *os)
{
    *os << row.name;
}

class DecodeSealedFileFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DecodeSealedFileFailure, RaisesAndKeepsTheExistingTarget)
{
    const FailureCase &row = GetParam();
    QTemporaryDir folder;
    const QString source = WriteSealed(folder, TKeyHash::RipeMD128);
    // A row with a length rewrites the source as its first truncateTo bytes; 0 leaves the source
    // whole.
    if (row.truncateTo > 0) {
        test::WriteFile(source, test::ReadFile(source).left(row.truncateTo));
    }
    const QString target = folder.filePath(QStringLiteral("restored.txt"));
    test::WriteFile(target, "the user's copy");

    // Every row must raise ESealError. Only the pin rows carry "Invalid password", so a cut file
    // must fail with some other message.
    try {
        DecodeSealedFile(source, target, QString::fromUtf8(row.pin));
        ADD_FAILURE() << "no exception";
    } catch (const ESealError &error) {
        EXPECT_EQ(std::string(error.what()).find("Invalid password") != std::string::npos, row.wrongPassword)
            << error.what();
    }
    // Whatever the failure, the user's copy is untouched and no temporary file is left, so there
    // are still 2 files.
    EXPECT_EQ(test::ReadFile(target), QByteArray("the user's copy"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

const FailureCase kFailures[] = {
    {"WrongPin", "0000", 0, true},
    {"PinOutsideWindows1252", "\xE4\xB8\xAD", 0, true},
    {"TruncatedInsideABuffer", "1234-PIN", 2000, false},
};

INSTANTIATE_TEST_SUITE_P(Failures, DecodeSealedFileFailure, ::testing::ValuesIn(kFailures),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DecodeSealedFile, CancelLeavesTheTargetAsItWas)
{
    QTemporaryDir folder;
    const QString source = WriteSealed(folder, TKeyHash::RipeMD256);
    const QString target = folder.filePath(QStringLiteral("restored.txt"));
    test::WriteFile(target, "the user's copy");

    // The callback stops at its first call, before the decode can complete.
    const auto cancel = [](int, bool &stop) { stop = true; };
    EXPECT_EQ(DecodeSealedFile(source, target, kPin, cancel), THugeFileResult::Cancelled);

    EXPECT_EQ(test::ReadFile(target), QByteArray("the user's copy"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

// The RIPEMD-128 retry changes nothing that a thread sealing and opening
// strings under RIPEMD-256 at the same time relies on.
TEST(DecodeSealedFile, RetryDoesNotDisturbAnotherThreadsKeyHash)
{
    QTemporaryDir folder;
    const QString source = WriteSealed(folder, TKeyHash::RipeMD128);
    std::atomic<bool> decoding{true};
    int stringRounds = 0;
    bool stringsIntact = true;
    // Seals and opens strings under RIPEMD-256 while the decodes run. It keeps going until
    // decoding ends and at least 20 rounds are done, and any failed or altered round clears
    // stringsIntact for good.
    std::thread strings([&] {
        const std::string pass = "settings-key";
        while (decoding.load() || stringRounds < 20) {
            const std::string value = "password " + std::to_string(stringRounds);
            std::string sealed;
            std::string opened;
            stringsIntact =
                stringsIntact &&
                SealCompressAndEncryptString(value, sealed, pass, 1, false, true, TKeyHash::RipeMD256) &&
                SealDecompressAndDecryptString(sealed, opened, pass, TKeyHash::RipeMD256) && opened == value;
            ++stringRounds;
        }
    });
    // Five decodes in a row, each to a target of its own, give the RIPEMD-128 retry several
    // chances to overlap the string thread.
    for (int round = 0; round < 5; ++round) {
        const QString target = folder.filePath(QStringLiteral("restored-%1.txt").arg(round));
        EXPECT_EQ(DecodeSealedFile(source, target, kPin), THugeFileResult::Completed);
        EXPECT_EQ(test::ReadFile(target), Plain());
    }
    decoding = false;
    strings.join();
    // stringsIntact and stringRounds are read only after join, so no lock is needed here.
    EXPECT_TRUE(stringsIntact);
}

} // namespace
} // namespace talvo
