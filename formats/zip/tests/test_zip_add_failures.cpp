// Adding when things go wrong, and updating an existing archive: a failing
// item reaches OnProcessFileFailure, whose answer retries, drops the item or
// abandons the commit; an abandoned or cancelled commit leaves the archive
// on disk exactly as it was.
#include "zip_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace talvo::zip::test {
namespace {

// Fixed contents let each test compare the extracted files exactly.
const Bytes kAlpha = {'a', 'l', 'p', 'h', 'a', '\n'};
const Bytes kBeta = {'b', 'e', 't', 'a', '\n'};

// Records every failure the archiver reports and answers each one with whatever answer_ returns;
// the default answer is abort.
class ZipAddFailure : public testing::Test {
protected:
    void SetUp() override
    {
        WriteAll(dir_ / "alpha.txt", kAlpha);
        WriteAll(dir_ / "beta.txt", kBeta);
        archive_ = dir_ / "out" / "a.zip";
        std::filesystem::create_directory(dir_ / "out");
        archiver_.Zip64Mode = TZip64Mode::zmAuto;
        archiver_.Options.Recurse = false;
        archiver_.FileName = archive_;
        // The callback stores name, native error and code before asking answer_, so each test can
        // check both what was reported and how often it was reported.
        archiver_.OnProcessFileFailure = [this](const std::string &name, TZipProcessOperation, int native,
                                                int code, const std::string &, TZipAction &action) {
            failures_.push_back({name, native, code});
            action = answer_(name);
        };
    }

    // Adds alpha.txt and beta.txt in one bracket, beta.txt gone by the commit.
    bool AddWithBetaMissing()
    {
        // OpenArchive runs before BaseDir is set, and both adds sit inside BeginUpdate/EndUpdate,
        // so nothing is written until EndUpdate.
        archiver_.OpenArchive();
        archiver_.BaseDir = dir_.Path();
        archiver_.BeginUpdate();
        archiver_.AddFiles("alpha.txt", kSearchAllAttributes, "");
        archiver_.AddFiles("beta.txt", kSearchAllAttributes, "");
        // beta.txt is removed after it has been queued but before the commit, so its failure
        // arises during EndUpdate.
        std::filesystem::remove(dir_ / "beta.txt");
        const bool committed = archiver_.EndUpdate();
        archiver_.CloseArchive();
        return committed;
    }

    struct Failure {
        std::string name;
        int native;
        int code;
    };

    ScratchDir dir_;
    std::filesystem::path archive_;
    TZipArchiver archiver_{"ZipArchiver1"};
    std::vector<Failure> failures_;
    // Abort is the default, so a test that does not set answer_ abandons the commit at its first
    // failure.
    std::function<TZipAction(const std::string &)> answer_ = [](const std::string &) {
        return TZipAction::fxaAbort;
    };
};

TEST_F(ZipAddFailure, AbortLeavesANewArchiveHoldingOnlyItsEndRecord)
{
    // With abort, the commit fails; a new archive is left as 22 bytes, which is the size of an
    // end-of-central-directory record with no entries and no comment.
    EXPECT_FALSE(AddWithBetaMissing());
    ASSERT_EQ(failures_.size(), 1u);
    EXPECT_EQ(failures_[0].native, 33);
    EXPECT_EQ(failures_[0].code, ZipErrorCodeOf(33));
    EXPECT_EQ(failures_[0].name, (dir_ / "beta.txt").string());
    EXPECT_EQ(std::filesystem::file_size(archive_), 22u);
    EXPECT_EQ(RunCommand("7zz t " + Quoted(archive_)), 0);
    // Exactly one entry in out/ shows that the archive is there and no temporary file is left
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "out"), {}), 1)
        << "no temporary file is left behind";
}

TEST_F(ZipAddFailure, IgnoreDropsTheItemAndWritesTheRest)
{
    answer_ = [](const std::string &) { return TZipAction::fxaIgnore; };
    // Ignore drops beta.txt but lets the commit succeed with alpha.txt alone.
    EXPECT_TRUE(AddWithBetaMissing());
    EXPECT_EQ(failures_.size(), 1u);
    const auto run = ExtractLikeService(archive_, dir_ / "x", "");
    EXPECT_EQ(run.archiveError, 0);
    EXPECT_EQ(FilesBelow(dir_ / "x"), (std::map<std::string, Bytes>{{"alpha.txt", kAlpha}}));
}

TEST_F(ZipAddFailure, RetryWritesTheItemOnceItsSourceIsBack)
{
    // The answer restores the source before it returns Retry, so the second attempt finds beta.txt
    // and a single recorded failure shows that the retry worked.
    answer_ = [this](const std::string &) {
        WriteAll(dir_ / "beta.txt", kBeta);
        return TZipAction::fxaRetry;
    };
    EXPECT_TRUE(AddWithBetaMissing());
    EXPECT_EQ(failures_.size(), 1u);
    ExtractLikeService(archive_, dir_ / "x", "");
    EXPECT_EQ(FilesBelow(dir_ / "x"),
              (std::map<std::string, Bytes>{{"alpha.txt", kAlpha}, {"beta.txt", kBeta}}));
}

// A source that shrinks while it is read: code 34 with both sizes.
TEST_F(ZipAddFailure, SourceChangingWhileReadIsReportedWithBothSizes)
{
    // The source is 3 << 20 = 3,145,728 bytes, the size the failure message must quote.
    WriteAll(dir_ / "big.txt", Bytes(3 << 20, 'b'));
    std::string message;
    archiver_.OnProcessFileFailure = [&](const std::string &, TZipProcessOperation, int native, int,
                                         const std::string &text, TZipAction &action) {
        failures_.push_back({"", native, 0});
        message = text;
        action = TZipAction::fxaAbort;
    };
    // The file is truncated to 1000 bytes once processing has started, so the read ends short of
    // the size that was first seen.
    archiver_.OnFileProgress = [&](const std::string &, double, TZipProcessOperation, TZipProgressPhase phase,
                                   bool &) {
        if (phase == TZipProgressPhase::ppProcess)
            std::filesystem::resize_file(dir_ / "big.txt", 1000);
    };
    archiver_.SetCompressionMode(1);
    archiver_.OpenArchive();
    archiver_.BaseDir = dir_.Path();
    // No BeginUpdate is used here, so AddFiles commits by itself and its false return reports the
    // abandoned write.
    EXPECT_FALSE(archiver_.AddFiles("big.txt", kSearchAllAttributes, ""));
    ASSERT_EQ(failures_.size(), 1u);
    EXPECT_EQ(failures_[0].native, 34);
    EXPECT_NE(message.find("rfs.size = 3145728, count = 0"), std::string::npos) << message;
}

TEST_F(ZipAddFailure, AddingToAClosedArchiveRaisesCode13)
{
    try {
        // The archive was never opened, so AddFiles throws instead of returning false.
        archiver_.AddFiles("alpha.txt", kSearchAllAttributes, "");
        FAIL() << "no exception";
    } catch (const EZipException &error) {
        EXPECT_EQ(error.NativeError(), 13);
    }
}

TEST_F(ZipAddFailure, TheArchiveItselfIsNeverAdded)
{
    // The archive is put inside the folder being added, so it matches "*.*" and has to be skipped;
    // the third argument excludes out/.
    archive_ = dir_ / "self.zip";
    archiver_.FileName = archive_;
    archiver_.OpenArchive();
    archiver_.BaseDir = dir_.Path();
    EXPECT_TRUE(archiver_.AddFiles("*.*", kSearchAllAttributes, "out"));
    archiver_.CloseArchive();
    ExtractLikeService(archive_, dir_ / "x", "");
    EXPECT_EQ(FilesBelow(dir_ / "x"),
              (std::map<std::string, Bytes>{{"alpha.txt", kAlpha}, {"beta.txt", kBeta}}))
        << "neither self.zip nor the excluded folder out/";
}

// Updating an archive that exists: its entries are carried over, an entry
// of the same name is replaced, and an abandoned commit changes nothing.
class ZipAddUpdate : public ZipAddFailure {
protected:
    void SetUp() override
    {
        ZipAddFailure::SetUp();
        // Writes an archive holding alpha.txt, keeps its exact bytes in original_ and reopens it
        // for update, so each test starts from a one-entry archive.
        AddLikeService(archive_, dir_ / "alpha.txt");
        original_ = ReadAll(archive_);
        archiver_.OpenArchive();
        archiver_.BaseDir = dir_.Path();
    }

    std::map<std::string, Bytes> Extracted()
    {
        // Closes the archiver before the archive is read back through a separate extraction, which
        // must report no error.
        archiver_.CloseArchive();
        const auto run = ExtractLikeService(archive_, dir_ / "x", "");
        EXPECT_EQ(run.archiveError, 0);
        return FilesBelow(dir_ / "x");
    }

    Bytes original_;
};

TEST_F(ZipAddUpdate, NewEntriesJoinTheOldOnes)
{
    EXPECT_TRUE(archiver_.AddFiles("beta.txt", kSearchAllAttributes, ""));
    EXPECT_EQ(archiver_.ItemCount(), 2u);
    EXPECT_EQ(Extracted(), (std::map<std::string, Bytes>{{"alpha.txt", kAlpha}, {"beta.txt", kBeta}}));
    EXPECT_EQ(RunCommand("7zz t " + Quoted(archive_)), 0);
}

TEST_F(ZipAddUpdate, OverwriteModeDecidesWhetherAnEntryIsReplaced)
{
    const Bytes changed = {'n', 'e', 'w', '\n'};
    WriteAll(dir_ / "alpha.txt", changed);
    archiver_.Options.OverwriteMode = TZipOverwriteMode::omNever;
    // With omNever the existing entry is kept and the file stays byte for byte as before, even
    // though the source has changed.
    EXPECT_TRUE(archiver_.AddFiles("alpha.txt", kSearchAllAttributes, ""));
    EXPECT_EQ(ReadAll(archive_), original_);
    archiver_.Options.OverwriteMode = TZipOverwriteMode::omAlways;
    // With omAlways the entry is replaced rather than added, so the count stays at one.
    EXPECT_TRUE(archiver_.AddFiles("alpha.txt", kSearchAllAttributes, ""));
    EXPECT_EQ(archiver_.ItemCount(), 1u);
    EXPECT_EQ(Extracted(), (std::map<std::string, Bytes>{{"alpha.txt", changed}}));
}

TEST_F(ZipAddUpdate, AbandonedCommitLeavesTheArchiveByteForByte)
{
    archiver_.BeginUpdate();
    archiver_.AddFiles("beta.txt", kSearchAllAttributes, "");
    std::filesystem::remove(dir_ / "beta.txt");
    // The default abort answer abandons the commit, so EndUpdate fails and neither the file nor
    // the item list changes.
    EXPECT_FALSE(archiver_.EndUpdate());
    EXPECT_EQ(ReadAll(archive_), original_);
    EXPECT_EQ(archiver_.ItemCount(), 1u) << "the directory is as before the update";
}

TEST_F(ZipAddUpdate, CancelledBracketDropsItsItems)
{
    archiver_.BeginUpdate();
    archiver_.AddFiles("beta.txt", kSearchAllAttributes, "");
    // CancelUpdate discards the queued beta.txt without writing; the later unbracketed add shows
    // the archiver can still be used.
    archiver_.CancelUpdate();
    EXPECT_EQ(archiver_.ItemCount(), 1u);
    EXPECT_EQ(ReadAll(archive_), original_);
    WriteAll(dir_ / "gamma.txt", kBeta);
    EXPECT_TRUE(archiver_.AddFiles("gamma.txt", kSearchAllAttributes, ""));
    EXPECT_EQ(Extracted(), (std::map<std::string, Bytes>{{"alpha.txt", kAlpha}, {"gamma.txt", kBeta}}));
    EXPECT_EQ(RunCommand("7zz t " + Quoted(archive_)), 0);
}

TEST_F(ZipAddUpdate, CancelledCommitLeavesTheArchiveByteForByte)
{
    WriteAll(dir_ / "big.txt", Bytes(2 << 20, 'b'));
    archiver_.OnFileProgress = [](const std::string &, double, TZipProcessOperation, TZipProgressPhase phase,
                                  bool &cancel) { cancel = phase == TZipProgressPhase::ppProcess; };
    EXPECT_FALSE(archiver_.AddFiles("big.txt", kSearchAllAttributes, ""));
    EXPECT_TRUE(failures_.empty());
    EXPECT_EQ(ReadAll(archive_), original_);
    EXPECT_EQ(Extracted(), (std::map<std::string, Bytes>{{"alpha.txt", kAlpha}}));
}

// Dates the DOS fields cannot hold are clamped to their first value.
TEST(ZipAddDates, FileOlderThan1980IsStampedAtTheFirstDosDate)
{
    ScratchDir dir;
    WriteAll(dir / "old.txt", kAlpha);
    // Sets the modification time about 60 years back, so that the date falls before the first date
    // the DOS fields can store.
    std::filesystem::last_write_time(dir / "old.txt", std::filesystem::file_time_type::clock::now() -
                                                          std::chrono::hours(24 * 365 * 60));
    AddLikeService(dir / "a.zip", dir / "old.txt");
    TZipArchiver reader;
    reader.FileName = dir / "a.zip";
    reader.OpenArchive();
    TZipArchiveItem item;
    ASSERT_TRUE(reader.FindFirst("*.*", item, kSearchAllAttributes, ""));
    // Year field 0, month 1 and day 1 pack to 33, and a time of 0 is midnight.
    EXPECT_EQ(item.FileDate, (0 << 9) | (1 << 5) | 1);
    EXPECT_EQ(item.FileTime, 0);
}

} // namespace
} // namespace talvo::zip::test
