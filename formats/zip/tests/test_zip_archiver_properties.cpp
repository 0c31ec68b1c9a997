// The component's property writers, open and close.
#include "zip_test_support.h"

#include <gtest/gtest.h>

namespace talvo::zip::test {
namespace {

// Checks the archiver's property setters, opening and closing, the archive validity check,
// cancellation and progress events, each test building its own TZipArchiver. Setters are checked
// in pairs: the password setter may reset the encryption method, and compression mode and level
// update each other. Opening is checked on a missing file, which it creates, and on a name with no
// file part. Cancel and progress are driven through the OnFileProgress callback during extract and
// test runs on fixtures from FixtureDir.
TEST(ZipArchiverProperties, PasswordWhileEmptySelectsClassicEncryption)
{
    TZipArchiver methodFirst;
    methodFirst.EncryptionMethod = TZipCryptoAlgorithm::caAES_256;
    methodFirst.SetPassword("pin");
    EXPECT_EQ(methodFirst.EncryptionMethod, TZipCryptoAlgorithm::caPkzipClassic);

    TZipArchiver passwordFirst;
    passwordFirst.SetPassword("pin");
    passwordFirst.EncryptionMethod = TZipCryptoAlgorithm::caAES_256;
    // With a password already held, replacing or clearing it keeps the method; only a password set
    // while empty switches to classic.
    passwordFirst.SetPassword("other");
    EXPECT_EQ(passwordFirst.EncryptionMethod, TZipCryptoAlgorithm::caAES_256) << "held a value: unchanged";
    passwordFirst.SetPassword("");
    EXPECT_EQ(passwordFirst.EncryptionMethod, TZipCryptoAlgorithm::caAES_256) << "emptying it: unchanged";
}

TEST(ZipArchiverProperties, CompressionModeAndLevelFollowEachOther)
{
    TZipArchiver archiver;
    // A new archiver starts at mode 1 with Zip64 disabled.
    EXPECT_EQ(archiver.CompressionMode(), 1);
    EXPECT_EQ(archiver.Zip64Mode, TZip64Mode::zmDisabled);
    archiver.SetCompressionMode(4);
    EXPECT_EQ(archiver.CompressionLevel(), TZipCompressionLevel::clNormal);
    EXPECT_EQ(archiver.CompressionMode(), 4);
    // The level maps back to one mode: clNormal gives 6, not the 4 that produced it, so several
    // modes share a level.
    archiver.SetCompressionLevel(TZipCompressionLevel::clNormal);
    EXPECT_EQ(archiver.CompressionMode(), 6);
    // Mode 0 selects method 0 (stored); mode 9 selects method 8 (deflate).
    archiver.SetCompressionMode(0);
    EXPECT_EQ(archiver.CompressionMethod(), 0);
    archiver.SetCompressionMode(9);
    EXPECT_EQ(archiver.CompressionMethod(), 8);
    // Mode 10 is out of range: it raises native error 5 and leaves the earlier mode 9 in place.
    try {
        archiver.SetCompressionMode(10);
        FAIL() << "mode 10 accepted";
    } catch (const EZipException &error) {
        EXPECT_EQ(error.NativeError(), 5);
    }
    EXPECT_EQ(archiver.CompressionMode(), 9);
}

TEST(ZipArchiverOpen, MissingFileIsCreatedAndClosesAsAnEmptyArchive)
{
    ScratchDir dir;
    TZipArchiver archiver;
    archiver.FileName = dir / "new.zip";
    archiver.OpenArchive();
    EXPECT_EQ(archiver.OpenMode(), TZipArchiver::kModeCreate);
    archiver.CloseArchive();
    archiver.CloseArchive(); // a second close does nothing
    const Bytes written = ReadAll(dir / "new.zip");
    // An empty archive is just the 22-byte end-of-central-directory record, which begins with its
    // signature.
    ASSERT_EQ(written.size(), 22u);
    EXPECT_EQ(ReadU32LE(written.data()), 0x06054B50u);

    // Reopening the now existing file switches the open mode from create to read-write.
    archiver.OpenArchive();
    EXPECT_EQ(archiver.OpenMode(), TZipArchiver::kModeReadWrite);
    EXPECT_EQ(archiver.ItemCount(), 0u);
}

TEST(ZipArchiverOpen, BlankNameAndClosedArchiveRaise)
{
    TZipArchiver archiver("ZipArchiver1");
    // A path ending in a separator has no file name part, so opening raises native error 9.
    archiver.FileName = "/tmp/folder/";
    try {
        archiver.OpenArchive();
        FAIL() << "blank name accepted";
    } catch (const EZipException &error) {
        EXPECT_EQ(error.NativeError(), 9);
    }
    try {
        archiver.TestFiles("*.*", kSearchAllAttributes, "");
        FAIL() << "test on a closed archive";
    } catch (const EZipException &error) {
        // The message joins the name given to the constructor, the error text and the native error
        // padded to five digits.
        EXPECT_STREQ(error.what(), "ZipArchiver1: Archive is not open - Native error: 00013");
    }
}

TEST(ZipArchiverOpen, IsValidArchiveFile)
{
    ScratchDir dir;
    TZipArchiver archiver;
    archiver.FileName = dir / "missing.zip";
    EXPECT_FALSE(archiver.IsValidArchiveFile());
    WriteAll(dir / "text.zip", AsBytes("just some text, no archive at all"));
    archiver.FileName = dir / "text.zip";
    EXPECT_FALSE(archiver.IsValidArchiveFile());
    // Valid by its end record alone, whatever the password.
    archiver.FileName = FixtureDir() / "7zz_aes256.zip";
    archiver.SetPassword("wrong");
    EXPECT_TRUE(archiver.IsValidArchiveFile());
    // The check gives the same answer with the archive open as with it closed.
    archiver.OpenArchive();
    EXPECT_TRUE(archiver.IsValidArchiveFile());
}

// A cancel stops the item, removes its partial file and is reported as a
// failure of the operation, never as success.
TEST(ZipArchiverCancel, CancelInProgressIsAFailureAndLeavesNoFile)
{
    ScratchDir dest;
    TZipArchiver archiver;
    archiver.FileName = FixtureDir() / "7zz_stored.zip";
    archiver.BaseDir = dest.Path();
    int calls = 0;
    // alpha.txt is already complete when beta.bin's second process call cancels; calls staying at
    // 2 shows no further process call for beta.bin follows.
    archiver.OnFileProgress = [&](const std::string &name, double, TZipProcessOperation,
                                  TZipProgressPhase phase, bool &cancel) {
        if (name == "beta.bin" && phase == TZipProgressPhase::ppProcess && ++calls == 2)
            cancel = true;
    };
    archiver.OpenArchive();
    EXPECT_FALSE(archiver.ExtractFiles("*.*", kSearchAllAttributes, ""));
    const auto files = FilesBelow(dest.Path());
    EXPECT_EQ(files.size(), 1u);
    EXPECT_TRUE(files.count("alpha.txt"));
    EXPECT_EQ(calls, 2);
}

TEST(ZipArchiverEvents, ProgressRunsFromStartToEndForEachItem)
{
    TZipArchiver archiver;
    archiver.FileName = FixtureDir() / "7zz_deflate.zip";
    std::vector<std::pair<TZipProgressPhase, double>> alpha;
    archiver.OnFileProgress = [&](const std::string &name, double progress, TZipProcessOperation operation,
                                  TZipProgressPhase phase, bool &) {
        EXPECT_EQ(operation, TZipProcessOperation::poTest);
        // Every callback, for any item, must report the test operation; only alpha.txt's phases
        // are recorded.
        if (name == "alpha.txt")
            alpha.emplace_back(phase, progress);
    };
    archiver.OpenArchive();
    EXPECT_TRUE(archiver.TestFiles("alpha.txt", kSearchAllAttributes, ""));
    // At least start, one process step and end: the first process step reports 0 before any data,
    // and the last call reports 100 in the end phase.
    ASSERT_GE(alpha.size(), 3u);
    EXPECT_EQ(alpha.front(), std::make_pair(TZipProgressPhase::ppStart, 0.0));
    EXPECT_EQ(alpha[1], std::make_pair(TZipProgressPhase::ppProcess, 0.0));
    EXPECT_EQ(alpha.back(), std::make_pair(TZipProgressPhase::ppEnd, 100.0));
}

} // namespace
} // namespace talvo::zip::test
