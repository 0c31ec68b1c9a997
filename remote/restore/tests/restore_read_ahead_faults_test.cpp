// The read-ahead never makes a restore fail or stall where restoring one file
// after another succeeds: against faults a real service and a real machine
// produce (connections cut, gone silent or barely moving, a server that caps
// the account's sessions, a full temp folder, threads that cannot start, a
// program killed in the middle), the job restores what one by one restores.

#include "read_ahead_fixture.h"

#include "restore/ahead_files.h"
#include "restore/fetch_ahead.h"

#include "qstring_printer.h"

#include <poll.h>
#include <sys/mount.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>

namespace talvo::testing_support {
namespace {

class TReadAheadFaults : public TReadAheadWays {};

INSTANTIATE_TEST_SUITE_P(, TReadAheadFaults, ::testing::Values(TWay::Walk, TWay::Selection),
                         [](const ::testing::TestParamInfo<TWay> &info) {
                             return info.param == TWay::Walk ? "Walk" : "Selection";
                         });

// Room in the temp folder for one version at a time, which the lanes see as
// plenty, as on a disk another program fills while they write: one by one
// restores them all, and so does the read-ahead, which ends at the first file
// that finds no room and gives its room back to the walk; also when the lanes
// that found no room still hold their files while the walk's own write fails,
// and let them go only once the read-ahead ends (at the latest after a while,
// so that a read-ahead that never ends fails the test rather than hangs it).
TEST_P(TReadAheadFaults, ATempFolderWithRoomForOneVersionRestoresThemAll)
{
    struct TCase {
        const char *lanes;
        std::function<void(const TStopSignal &)> handedBack;
    };
    const auto holdUntilEnded = [](const TStopSignal &interrupt) {
        pollfd ended{interrupt.Descriptor(), POLLIN, 0};
        EXPECT_EQ(::poll(&ended, 1, 30000), 1) << "the read-ahead did not end";
    };
    PutVersions(versions_);
    const auto sealed =
        std::filesystem::file_size(servers_->chroot / "votrecompte" / folder_ / "w" / RemoteName(0));
    const std::string temp = LocalPath("temp").toStdString();
    const std::string room = "size=" + std::to_string((sealed * 3 / 2 + 4095) / 4096 * 4);
    for (const TCase &row :
         {TCase{"letting go at once", nullptr}, TCase{"holding their files", holdUntilEnded}}) {
        SCOPED_TRACE(row.lanes);
        for (int index = 0; index < versions_; ++index)
            std::filesystem::remove(local_->Path() / "dest" / Local() / Name(index));
        Connect();
        UseReadAhead({.HandedBack = row.handedBack, .FreeSpace = [](const QString &) {
                          return std::optional<std::uintmax_t>(std::numeric_limits<std::uintmax_t>::max());
                      }});
        if (::mount("tmpfs", temp.c_str(), "tmpfs", 0, (room + "k").c_str()) != 0)
            GTEST_SKIP() << "mounting a small file system takes root";
        const std::unique_ptr<const std::string, void (*)(const std::string *)> unmount(
            &temp, [](const std::string *path) { ::umount2(path->c_str(), MNT_DETACH); });
        EXPECT_EQ(RestoreTheWay(versions_), 0);
        ExpectAllRestoredAsOneByOne();
    }
}

// Lanes ended earlier in the job (a full temp folder or a failed login of
// the job's own session) serve no later folder: a temp folder without room
// for one version then fails the restore as one by one, it does not hang it.
TEST_P(TReadAheadFaults, ATempFolderWithoutRoomAfterTheLanesEndedFailsAsOneByOne)
{
    PutVersions(versions_);
    Connect();
    const auto sealed =
        std::filesystem::file_size(servers_->chroot / "votrecompte" / folder_ / "w" / RemoteName(0));
    const std::string temp = LocalPath("temp").toStdString();
    const std::string room = "size=" + std::to_string(std::max<std::uintmax_t>(sealed / 2 / 1024, 4));
    if (::mount("tmpfs", temp.c_str(), "tmpfs", 0, (room + "k").c_str()) != 0)
        GTEST_SKIP() << "mounting a small file system takes root";
    const std::unique_ptr<const std::string, void (*)(const std::string *)> unmount(
        &temp, [](const std::string *path) { ::umount2(path->c_str(), MNT_DETACH); });
    OneByOne();
    const int result = RestoreTheWay(versions_);
    // A folder walk logs each file's error and goes on; a selection ends.
    if (GetParam() == TWay::Walk)
        EXPECT_TRUE(context_->RestoreHadErrors) << SavedLog().toStdString();
    else
        EXPECT_NE(result, 0);
}

// A lane whose connection is cut mid-version ends the read-ahead: no lane
// logs in again, and the walk fetches the rest as one by one. What the lane
// met is in the worker's session log.
TEST_P(TReadAheadFaults, ALaneCutEndsTheReadAheadAndLeavesItsVersionsToTheWalk)
{
    PutVersionsAndTargets(1);
    TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::Cut, kBreakAfter,
                    TTcpRelay::TFaulty::LaterConnections);
    Connect(kRightPin, relay.Port());
    TJobApart job(*this);
    ASSERT_NO_FATAL_FAILURE(AnswerOnceBroken(relay, 1, TOverwriteAnswer::OuiPourTous));
    EXPECT_EQ(job.Result(), 0);
    ExpectAllRestoredAsOneByOne();
    EXPECT_LE(relay.Connections(), 1 + int(TFetchAhead::kLanes)) << "a lane logged in again";
    // The job's own session logged in once and lost nothing.
    const QString log = LogDump(*tool_);
    EXPECT_GT(log.count(Messages()->strsLogConnecting), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(CatalogueLine("strsSFTP_PbConnexion", {""}).chopped(1))) << log.toStdString();
}

// A lane whose link goes silent mid-version holds the walk only for the stall
// time-out: the relay holds the lanes' bytes for ever. The walk restores every
// version; without the time-out it would wait for the lane's socket time-out.
TEST_P(TReadAheadFaults, ALaneGoneSilentLeavesItsVersionToTheWalk)
{
    PutVersions(versions_);
    TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::Stall, kBreakAfter,
                    TTcpRelay::TFaulty::LaterConnections);
    Connect(kRightPin, relay.Port());
    UseReadAhead({.StallTimeout = std::chrono::milliseconds(50)});
    EXPECT_EQ(RestoreTheWay(versions_), 0);
    ExpectAllRestoredAsOneByOne();
}

// A lane whose link still moves a byte now and then, never enough for a
// packet, never reaches its socket time-out: the walk gives it up all the same
// after the stall time-out and fetches its version itself.
TEST_P(TReadAheadFaults, ALaneThatTricklesLeavesItsVersionToTheWalk)
{
    PutVersionsAndTargets(1);
    TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::Trickle, kBreakAfter,
                    TTcpRelay::TFaulty::LaterConnections);
    Connect(kRightPin, relay.Port());
    UseReadAhead({.StallTimeout = std::chrono::milliseconds(50)});
    TJobApart job(*this);
    // A lane trickles on a version beyond the walk's, which the walk reaches.
    ASSERT_NO_FATAL_FAILURE(AnswerOnceBroken(relay, 1, TOverwriteAnswer::Oui));
    EXPECT_EQ(job.Result(), 0);
    ExpectAllRestoredAsOneByOne();
}

// A server that caps the account's sessions and refuses logins past them: the
// lanes it refuses end at once, with no wait and no second attempt, start no
// more lanes, and leave the remembered server address alone.
TEST_P(TReadAheadFaults, AServerThatCapsTheSessionsRefusesLanesOnce)
{
    PutVersions(versions_);
    TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::None, TTcpRelay::kOnRequestOnly);
    relay.RefusePast(3);
    ServerAddress serverIP;
    serverIP
        .ResolveInBackground(
            QStringLiteral("server"), [](const QString &) { return QStringList{"127.0.0.1"}; },
            std::chrono::hours(1))
        .wait();
    serverIP_ = &serverIP;
    attemptsMax_ = 5;
    Connect(kRightPin, relay.Port());
    EXPECT_EQ(RestoreTheWay(versions_), 0);
    ExpectAllRestoredAsOneByOne();
    EXPECT_EQ(serverIP.Get(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(*ticks_, 0) << "no wait between attempts";
    // Lanes start two at a time: those already started when the first is refused.
    EXPECT_GE(relay.Refused(), 1);
    EXPECT_LE(relay.Refused(), int(TReadAheadLanes::kLoginsAtOnce));
}

// The job's own session is cut while the lanes hold every other session the
// server allows: they end and give their sessions back, and the job's
// session's next attempt gets in.
TEST_P(TReadAheadFaults, TheJobsSessionGetsInAgainOnceTheLanesGaveTheirSessionsBack)
{
    PutVersionsAndTargets(1);
    TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::Cut, TTcpRelay::kOnRequestOnly);
    relay.RefusePast(3);
    attemptsMax_ = 2;
    Connect(kRightPin, relay.Port());
    TJobApart job(*this);
    ASSERT_TRUE(window_.WaitForCalls(QStringLiteral("ConfirmOverwrite"), 1));
    ASSERT_EQ(relay.FirstRefusal().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    relay.FaultNow();
    window_.PendingOverwrite()->Give(TOverwriteAnswer::OuiPourTous);
    EXPECT_EQ(job.Result(), 0);
    ExpectAllRestoredAsOneByOne();
}

// A lane that cannot be made (its thread, or the signal that interrupts its
// session, fails with the system's error or any other) ends the read-ahead,
// nothing escapes, and the walk fetches and decodes what the lanes would have.
// A lane made before it may not have logged in by then.
TEST_P(TReadAheadFaults, ALaneThatCannotBeMadeLeavesTheVersionsToTheWalk)
{
    versions_ = 3;
    PutVersions(versions_);
    const auto noDescriptor = [] {
        throw std::system_error(std::make_error_code(std::errc::too_many_files_open));
    };
    const auto noMemory = [] { throw std::bad_alloc(); };
    struct TCase {
        const char *what;
        int made; // lanes made before the one that fails
        std::function<void()> fail;
        bool signal; // the signal fails, else the thread
    };
    for (const TCase &row : {TCase{"thread", 0, noDescriptor, false}, TCase{"thread", 1, noDescriptor, false},
                             TCase{"thread", 0, noMemory, false}, TCase{"signal", 0, noDescriptor, true},
                             TCase{"signal", 1, noMemory, true}}) {
        SCOPED_TRACE(std::string(row.what) + " after " + std::to_string(row.made));
        int started = 0;
        const auto failing = [&started, &row] {
            if (started == row.made)
                row.fail();
            ++started;
        };
        startThread_ = [&](std::function<void()> body) {
            if (!row.signal)
                failing();
            return std::thread(std::move(body));
        };
        const TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::None, TTcpRelay::kOnRequestOnly);
        Connect(kRightPin, relay.Port());
        UseReadAhead({.MakeSignal = [&] {
            if (row.signal)
                failing();
            return std::make_unique<TStopSignal>();
        }});
        EXPECT_EQ(RestoreTheWay(versions_), 0);
        ExpectAllRestoredAsOneByOne();
        EXPECT_LE(relay.Connections(), 1 + row.made) << "the job's login and its lanes'";
        for (int index = 0; index < versions_; ++index)
            std::filesystem::remove(local_->Path() / "dest" / (Local() + Name(index)));
    }
}

// The walk's own version is not fetched ahead while its question is open: the
// one refused there never crosses the link, though the walk goes on to the
// next version. With two versions the job has a single lane, and a lane takes
// the versions in the walk's order: once the relay has carried half the next
// one, a lane that could take the walk's own has been on it all along, and
// the walk would fetch the next one itself.
TEST_F(TReadAheadTest, AVersionRefusedAtItsQuestionIsNotFetched)
{
    constexpr std::size_t kNext = 8 << 20;
    const std::string refused = PatternBytes(3 * kNext, 1);
    const std::string next = PatternBytes(kNext, 2);
    versions_ = 2;
    PutFolder(folder_ + "/w");
    PutSealed(folder_ + "/w/" + RemoteName(0), refused);
    PutSealed(folder_ + "/w/" + RemoteName(1), next);
    std::filesystem::create_directory(local_->Path() / "dest" / "w");
    WriteLocal("w/" + Name(0), kUserCopy.toStdString());
    const auto nextSealed =
        std::filesystem::file_size(servers_->chroot / "votrecompte" / folder_ / "w" / RemoteName(1));
    TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::None, TTcpRelay::kOnRequestOnly);
    Connect(kRightPin, relay.Port());
    // No pause of a slow machine makes the walk give up its lane and fetch the
    // next version again.
    UseReadAhead({.StallTimeout = std::chrono::hours(1)});
    const std::uint64_t beforeJob = relay.Relayed();
    TJobApart job(*this);
    ASSERT_TRUE(window_.WaitForCalls(QStringLiteral("ConfirmOverwrite"), 1));
    ASSERT_EQ(relay.WhenRelayed(beforeJob + nextSealed / 2).wait_for(std::chrono::seconds(60)),
              std::future_status::ready);
    window_.PendingOverwrite()->Give(TOverwriteAnswer::Non);
    EXPECT_EQ(job.Result(), 0);
    EXPECT_EQ(ReadLocal("w/" + Name(0)), kUserCopy.toStdString());
    EXPECT_TRUE(ReadLocal("w/" + Name(1)) == next);
    EXPECT_EQ(QDir(Dest() + QStringLiteral("/w"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .size(),
              2);
    EXPECT_TRUE(TempFolderEmpty());
    // The next version crossed once, with the logins; the refused one's bytes
    // or the walk fetching the next one again would add half of it at least.
    EXPECT_LT(relay.Relayed() - beforeJob, nextSealed * 5 / 4);
}

// A killed program leaves its files fetched ahead in the temp folder: the next
// restore removes them, and nothing else of the folder, not even those of
// another copy of the program that is restoring beside it.
TEST_F(TReadAheadTest, ARestoreRemovesTheFilesFetchedAheadAKilledProgramLeft)
{
    versions_ = 3;
    PutVersions(versions_);
    const std::vector<std::string> left = {"_readahead.tmp-8817263544190-0", "_readahead.tmp-1-15"};
    const std::vector<std::string> others = {"_readahead.tmp-1-15.txt",
                                             "_readahead.tmp-",
                                             "x_readahead.tmp-1-2",
                                             "_readahead.tmp-a-1",
                                             "_readahead.tmp-1-2\n",
                                             "_rggeggg.tmp.tmp-1-2",
                                             "notes.txt"};
    for (const std::vector<std::string> *names : {&left, &others}) {
        for (const std::string &name : *names)
            WriteWholeFile(local_->Path() / "temp" / name, "left");
    }
    // Another copy of the program restores with the same temp folder: its file stays.
    const std::unique_ptr<TRestoreReplacement> running =
        MakeAheadFile(LocalPath("temp/") + "_retaurtempfile");
    Connect();
    EXPECT_EQ(RestoreTheWay(versions_), 0);
    EXPECT_EQ(Restored(), versions_);
    EXPECT_TRUE(std::filesystem::exists(running->Path()));
    for (const std::string &name : left)
        EXPECT_FALSE(std::filesystem::exists(local_->Path() / "temp" / name)) << name;
    for (const std::string &name : others)
        EXPECT_TRUE(std::filesystem::exists(local_->Path() / "temp" / name)) << name;
}

} // namespace
} // namespace talvo::testing_support
