// Name lookups that take seconds (a slow name server) hold no one but the
// session that asked: the read-ahead's lanes, which look the server up at
// their login when no address is remembered, are left in their lookups when
// the read-ahead ends, and the job goes on as one by one.

#include "read_ahead_fixture.h"

#include "held_lookups.h"

#include <chrono>
#include <string>

namespace talvo::testing_support {
namespace {

using std::chrono::milliseconds;

// The server given by name and no address remembered, so that every login
// looks it up, each lookup after the job's first login taking seconds
// (scaled: one for eight). The job's own session is cut while the lanes sit
// in their lookups: its next login looks the server up once more, and the job
// takes one by one's time, not that and the lanes' lookups.
TEST_F(TReadAheadTest, TheJobsSessionCutWhileTheLanesLookTheServerUpGetsInAgainAsOneByOne)
{
    constexpr milliseconds kLookup{1000};
    server_ = QStringLiteral("localhost"); // and no remembered address, the fixture's way
    // Two lanes, which log in at once.
    versions_ = 3;
    PutVersionsAndTheirTargets();
    const auto timeOfTheJob = [&](bool readAhead) {
        PutTheUsersCopies();
        TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::Cut, TTcpRelay::kOnRequestOnly);
        Connect(kRightPin, relay.Port());
        if (!readAhead)
            OneByOne();
        const THeldLookups slow([](const std::string &) { return true; }, kLookup);
        const auto took = TimeFromTheFirstAnswer([&] {
            if (readAhead) {
                ASSERT_EQ(slow.FirstHeld().wait_for(std::chrono::seconds(60)), std::future_status::ready);
            }
            relay.FaultNow();
        });
        ExpectAllRestoredAsOneByOne();
        return took;
    };
    const auto oneByOne = timeOfTheJob(false);
    const auto readAhead = timeOfTheJob(true);
    EXPECT_GE(oneByOne, kLookup) << "the job's session did not look the server up again";
    EXPECT_LE(readAhead, oneByOne + kLookup / 2)
        << std::chrono::duration_cast<milliseconds>(readAhead).count() << " ms against "
        << std::chrono::duration_cast<milliseconds>(oneByOne).count() << " ms one by one";
}

} // namespace
} // namespace talvo::testing_support
