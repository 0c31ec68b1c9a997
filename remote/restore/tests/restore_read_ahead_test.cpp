// The read-ahead of a folder walk and of a selection of several versions:
// while the job waits at a question, sessions of its own fetch the next
// versions. A stop then leaves only whole files and an empty temp folder; a
// read-ahead whose connections are cut leaves the walk every version. The read-ahead's sessions
// serve all the folders of a walk. A walk's decode shows its progress. Its
// faults are in restore_read_ahead_faults_test.cpp.

#include "read_ahead_fixture.h"

#include "qstring_printer.h"

namespace talvo::testing_support {
namespace {

INSTANTIATE_TEST_SUITE_P(, TReadAheadWays, ::testing::Values(TWay::Walk, TWay::Selection),
                         [](const ::testing::TestParamInfo<TWay> &info) {
                             return info.param == TWay::Walk ? "Walk" : "Selection";
                         });

TEST_P(TReadAheadWays, AStopWithVersionsFetchedAheadLeavesWholeFilesAndAnEmptyTempFolder)
{
    PutVersionsAndTargets(2);
    // The job's own session passes; every read-ahead session stalls mid-version.
    const TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::Stall, kBreakAfter,
                          TTcpRelay::TFaulty::LaterConnections);
    Connect(kRightPin, relay.Port());
    TJobApart job(*this);
    Answer(1, TOverwriteAnswer::Oui);
    // Ten versions beyond the walk's second are there for at most eight lanes:
    // one of them fetches a second version and stalls in it.
    ASSERT_NO_FATAL_FAILURE(AnswerOnceBroken(relay, 2, TOverwriteAnswer::Annuler));
    EXPECT_EQ(job.Result(), 0) << "a stop ends the job as stopped, not failed";
    EXPECT_TRUE(control_.StopSeen());
    EXPECT_EQ(Restored(), 1);
    ExpectOnlyWholeFiles();
    EXPECT_TRUE(TempFolderEmpty());
}

TEST_P(TReadAheadWays, ReadAheadConnectionsCutMidVersionLeaveTheWalkEveryVersion)
{
    PutVersionsAndTargets(1);
    const TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::Cut, kBreakAfter,
                          TTcpRelay::TFaulty::LaterConnections);
    Connect(kRightPin, relay.Port());
    TJobApart job(*this);
    // The walk waits at its first question while the lanes fetch and are cut.
    ASSERT_NO_FATAL_FAILURE(AnswerOnceBroken(relay, 1, TOverwriteAnswer::OuiPourTous));
    EXPECT_EQ(job.Result(), 0);
    EXPECT_EQ(Restored(), versions_) << SavedLog().toStdString();
    EXPECT_FALSE(context_->RestoreHadErrors) << SavedLog().toStdString();
    ExpectOnlyWholeFiles();
    EXPECT_TRUE(TempFolderEmpty());
}

// After "Non pour tous" no version whose target exists is fetched. The user
// answers at the first version; the next ones are new and restored, the last
// twenty are the user's: of them, the read-ahead fetches none.
TEST_P(TReadAheadWays, AfterNoToAllNoVersionIsFetchedForATargetThatExists)
{
    versions_ = 40;
    constexpr int kNew = 19; // versions 1 to 19
    PutVersions(versions_);
    std::filesystem::create_directory(local_->Path() / "dest" / Local());
    for (int index = 0; index < versions_; ++index) {
        if (index == 0 || index > kNew)
            WriteLocal(Local() + Name(index), kUserCopy.toStdString());
    }
    const TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::None, TTcpRelay::kOnRequestOnly);
    Connect(kRightPin, relay.Port());
    TJobApart job(*this);
    Answer(1, TOverwriteAnswer::NonPourTous);
    EXPECT_EQ(job.Result(), 0);
    EXPECT_EQ(Restored(), kNew);
    ExpectOnlyWholeFiles();
    EXPECT_TRUE(TempFolderEmpty());
    // Twenty versions cross the link, with room for the logins and listings;
    // the user's twenty would have made it forty.
    EXPECT_LT(relay.Relayed(), 24 * kVersionSize);
}

// Every session keeps the user's speed limit on its own: under a limit no
// read-ahead session starts beside the job's, which would multiply it.
TEST_P(TReadAheadWays, UnderASpeedLimitNoReadAheadStarts)
{
    PutVersions(3);
    int started = 0;
    startThread_ = [&started](std::function<void()> body) {
        ++started;
        return std::thread(std::move(body));
    };
    speedLimit_ = 100000; // KiB/s: far above what the test sends, only its presence counts
    Connect();
    EXPECT_EQ(RestoreTheWay(3), 0);
    // Without a limit the same versions start lanes (AReadAheadWhoseThreadsCannotStart...).
    EXPECT_EQ(started, 0);
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(ReadLocal(Local() + Name(index)), Plain(index)) << Name(index);
    EXPECT_TRUE(TempFolderEmpty());
}

// A decode that fails is told of as one by one: from the worker's download
// file, not from a file of the read-ahead.
TEST_P(TReadAheadWays, ADecodeFailureNamesTheDownloadFileAsOneByOne)
{
    PutVersions(4);
    Connect(kWrongPin);
    for (int index = 0; index < 4; ++index)
        window_.QueuePinError(pinSkipFile);
    EXPECT_EQ(RestoreTheWay(4), 0);
    const QString log = SavedLog();
    EXPECT_EQ(log.count(QStringLiteral("_rggeggg.tmp\". Invalid password")), 4) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral(".tmp-"))) << log.toStdString();
    EXPECT_EQ(Restored(), 0);
    EXPECT_TRUE(TempFolderEmpty());
}

// The lanes log in once for all the folders of a walk: a tree of small folders
// does not pay for new logins in each.
TEST_F(TReadAheadTest, TheLanesLogInOnceForAllTheFoldersOfAWalk)
{
    constexpr int kFolders = 3;
    constexpr int kInFolder = 3; // two lanes a folder: the walk fetches the first version itself
    const auto sub = [](int folder) { return "w/f" + std::to_string(folder); };
    PutFolder(folder_ + "/w");
    for (int folder = 0; folder < kFolders; ++folder) {
        PutFolder(folder_ + "/" + sub(folder));
        for (int index = 0; index < kInFolder; ++index)
            PutSealed(folder_ + "/" + sub(folder) + "/" + RemoteName(index), Plain(index));
    }
    const TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::None, TTcpRelay::kOnRequestOnly);
    Connect(kRightPin, relay.Port());
    EXPECT_EQ(Restore(folder_, {QStringLiteral("w")}), 0);
    for (int folder = 0; folder < kFolders; ++folder) {
        for (int index = 0; index < kInFolder; ++index)
            EXPECT_EQ(ReadLocal(sub(folder) + "/" + Name(index)), Plain(index)) << sub(folder) << Name(index);
    }
    EXPECT_EQ(relay.Connections(), 1 + (kInFolder - 1)) << "the job's login and its two lanes'";
    EXPECT_TRUE(TempFolderEmpty());
}

// The gauge follows the download to its end, then the decode from low to its end.
TEST_F(TReadAheadTest, AWalkShowsTheDecodeOfTheVersionItWaitsFor)
{
    PutFolder(folder_ + "/w");
    PutSealed(folder_ + "/w/DATET40E656CB02F684BE-big.bin.bkp", PatternBytes(8 * 1024 * 1024, 5));
    Connect();
    EXPECT_EQ(Restore(folder_, {QStringLiteral("w")}), 0);
    std::vector<std::int64_t> percents;
    for (const TProgressView &view : window_.ProgressViews())
        percents.push_back(view.PercentRounded);
    const auto downloaded = std::find(percents.begin(), percents.end(), 100);
    ASSERT_NE(downloaded, percents.end());
    const auto decoding = std::find_if(downloaded, percents.end(), [](std::int64_t p) { return p < 50; });
    ASSERT_NE(decoding, percents.end()) << "no decode progress after the download";
    EXPECT_NE(std::find(decoding, percents.end(), 100), percents.end()) << "the decode's end is not shown";
}

} // namespace
} // namespace talvo::testing_support
