// The read-ahead's first trouble ends it for the job and the walk goes on
// alone, never slower, with no more bytes and no fewer files than one by one:
// lanes gone silent cost one stall time-out at most, a server holding two
// sessions of the account lets the job's own session in again at once, a slow
// link's live transfers are not thrown away, and a destination with room for
// one by one has room for the read-ahead.

#include "read_ahead_fixture.h"

#include "restore/fetch_ahead.h"

#include "qstring_printer.h"

#include <sys/mount.h>

#include <chrono>
#include <thread>

namespace talvo::testing_support {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class TReadAheadTrouble : public TReadAheadWays {
protected:
    std::uintmax_t SealedSize(int index) const
    {
        return std::filesystem::file_size(servers_->chroot / "votrecompte" / folder_ / "w" /
                                          RemoteName(index));
    }
};

INSTANTIATE_TEST_SUITE_P(, TReadAheadTrouble, ::testing::Values(TWay::Walk, TWay::Selection),
                         [](const ::testing::TestParamInfo<TWay> &info) {
                             return info.param == TWay::Walk ? "Walk" : "Selection";
                         });

// Links that a firewall silences, from the lanes' first byte or after their
// first file, the walk meeting their versions long after they went silent:
// the job takes one by one's time, one stall time-out and a second at most.
TEST_P(TReadAheadTrouble, SilentLanesCostOneStallTimeOutAtMost)
{
    constexpr milliseconds kStall{1000};
    struct TCase {
        const char *when;
        std::uint64_t afterBytes; // of each lane's connection
    };
    PutVersionsAndTargets(1);
    for (const TCase &row : {TCase{"from the first byte", 0}, TCase{"after the first file", kBreakAfter}}) {
        SCOPED_TRACE(row.when);
        PutTargets(1);
        const TTcpRelay plain(servers_->sftpPort, TTcpRelay::TFault::None, TTcpRelay::kOnRequestOnly);
        Connect(kRightPin, plain.Port());
        OneByOne();
        const Clock::duration oneByOne = TimeFromTheFirstAnswer([] {});
        ASSERT_EQ(Restored(), versions_);

        PutTargets(1);
        TTcpRelay silent(servers_->sftpPort, TTcpRelay::TFault::Stall, row.afterBytes,
                         TTcpRelay::TFaulty::LaterConnections);
        Connect(kRightPin, silent.Port());
        UseReadAhead({.StallTimeout = kStall});
        const Clock::duration readAhead = TimeFromTheFirstAnswer([&] {
            ASSERT_EQ(silent.Faulted().wait_for(std::chrono::seconds(60)), std::future_status::ready);
            // The walk gets to the lanes' versions long after they went silent.
            std::this_thread::sleep_for(2 * kStall);
        });
        ExpectAllRestoredAsOneByOne();
        EXPECT_LE(readAhead, oneByOne + kStall + std::chrono::seconds(1))
            << std::chrono::duration_cast<milliseconds>(readAhead).count() << " ms against "
            << std::chrono::duration_cast<milliseconds>(oneByOne).count() << " ms one by one";
    }
}

// A server that holds two sessions of the account at once, the job's and one
// more, and the job's own session cut while the walk waits at a question: the
// lanes have given their sessions back before the job's session tries again,
// so it gets in at its first attempt, without waiting "AttemptsDeleay". With
// two versions the one lane gets in; with twelve the server refuses the rest.
TEST_P(TReadAheadTrouble, TheJobsSessionCutGetsInAgainAtOnceOnAServerHoldingTwoSessions)
{
    struct TCase {
        int versions;
        int attemptsMax;
    };
    for (const TCase &row : {TCase{2, 1}, TCase{2, 5}, TCase{12, 1}, TCase{12, 5}}) {
        SCOPED_TRACE("versions " + std::to_string(row.versions) + ", AttemptsMax " +
                     std::to_string(row.attemptsMax));
        versions_ = row.versions;
        PutVersionsAndTargets(1);
        PutTargets(1);
        TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::Cut, TTcpRelay::kOnRequestOnly);
        relay.RefusePast(2);
        attemptsMax_ = row.attemptsMax;
        Connect(kRightPin, relay.Port());
        *ticks_ = 0;
        const std::uint64_t beforeJob = relay.Relayed();
        TimeFromTheFirstAnswer([&] {
            // The one lane has logged in and fetches the version after the
            // walk's; or the server has refused a lane.
            const std::shared_future<void> lanesIn =
                row.versions == 2 ? relay.WhenRelayed(beforeJob + SealedSize(1) / 2) : relay.FirstRefusal();
            ASSERT_EQ(lanesIn.wait_for(std::chrono::seconds(60)), std::future_status::ready);
            relay.FaultNow();
        });
        ExpectAllRestoredAsOneByOne();
        EXPECT_EQ(*ticks_, 0) << "a wait between attempts";
    }
}

// A slow link, shared by the lanes and the job's session (scaled: 60 KB/s
// and a stall time-out of two seconds stand for tens of KB/s and five
// seconds): each lane's packet takes longer than the stall time-out and than
// the pace rule's allowance, and the lanes, sharing the link evenly, finish
// their packets at the same moments; but their links keep moving, and no
// transfer is thrown away. What crossed the link is what one by one moves,
// with the lanes' logins, each made once.
TEST_F(TReadAheadTest, OnASlowLinkNoTransferIsThrownAway)
{
    constexpr std::size_t kSize = 64 * 1024;
    constexpr std::uint64_t kPace = 60 * 1000; // bytes a second, both directions
    // Twice the lanes: once the lanes' first versions are in, the walk waits
    // for their second ones.
    versions_ = 2 * int(TFetchAhead::kLanes);
    PutFolder(folder_ + "/w");
    for (int index = 0; index < versions_; ++index)
        PutSealed(folder_ + "/w/" + RemoteName(index), PatternBytes(kSize, unsigned(index + 1)));
    int logins = 0;
    const auto bytesOfTheJob = [&](bool readAhead) {
        for (int index = 0; index < versions_; ++index)
            std::filesystem::remove(local_->Path() / "dest" / "w" / Name(index));
        TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::None, TTcpRelay::kOnRequestOnly);
        relay.PaceTo(kPace);
        Connect(kRightPin, relay.Port());
        if (readAhead)
            UseReadAhead({.StallTimeout = milliseconds(2000)});
        else
            OneByOne();
        const std::uint64_t before = relay.Relayed();
        EXPECT_EQ(RestoreTheWay(versions_), 0);
        for (int index = 0; index < versions_; ++index)
            EXPECT_TRUE(ReadLocal("w/" + Name(index)) == PatternBytes(kSize, unsigned(index + 1)))
                << Name(index);
        logins = relay.Connections();
        return relay.Relayed() - before;
    };
    const std::uint64_t oneByOne = bytesOfTheJob(false);
    const std::uint64_t readAhead = bytesOfTheJob(true);
    EXPECT_LE(double(readAhead), 1.1 * double(oneByOne)) << readAhead << " bytes against " << oneByOne;
    EXPECT_LE(logins, 1 + int(TFetchAhead::kLanes)) << "a lane given up logged in again";
    EXPECT_FALSE(context_->RestoreHadErrors) << SavedLog().toStdString();
}

// A destination with room for the restore one by one, where each version
// replaces its old copy in turn, and no more: nothing the read-ahead makes
// goes beside the targets, and everything is restored as one by one.
TEST_P(TReadAheadTrouble, ADestinationWithRoomForOneByOneTakesTheReadAheadToo)
{
    PutVersions(versions_);
    Connect();
    const std::string dest = Dest().toStdString();
    // The old copies, one version being decoded, and a little for the folders.
    const std::size_t room = (std::size_t(versions_) + 1) * kVersionSize + 64 * 1024;
    if (::mount("tmpfs", dest.c_str(), "tmpfs", 0, ("size=" + std::to_string(room / 1024) + "k").c_str()) !=
        0)
        GTEST_SKIP() << "mounting a small file system takes root";
    const std::unique_ptr<const std::string, void (*)(const std::string *)> unmount(
        &dest, [](const std::string *path) { ::umount2(path->c_str(), MNT_DETACH); });
    std::filesystem::create_directory(local_->Path() / "dest" / Local());
    const auto putOldCopies = [this] {
        for (int index = 0; index < versions_; ++index)
            WriteLocal(Local() + Name(index), PatternBytes(kVersionSize, unsigned(100 + index)));
    };
    putOldCopies();
    OneByOne();
    TimeFromTheFirstAnswer([] {});
    ASSERT_EQ(Restored(), versions_) << "no room for one by one: " << SavedLog().toStdString();

    putOldCopies();
    Connect();
    UseReadAhead({});
    TimeFromTheFirstAnswer([] {});
    ExpectAllRestoredAsOneByOne();
}

} // namespace
} // namespace talvo::testing_support
