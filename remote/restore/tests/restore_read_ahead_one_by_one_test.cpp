// The read-ahead does no worse than restoring one version after another,
// measured in the same test: the same files, bit for bit, the same result and
// the same error lines in the log; over the link a tenth more bytes at most,
// plus the lanes' logins; and no longer than one by one, one stall time-out
// or what the pace rule allows, and a second. Each test runs the job one by
// one first, then with the lanes.

#include "read_ahead_fixture.h"

#include "delay_relay.h"

#include "qstring_printer.h"

#include "restore/fetch_ahead.h"
#include "session/sftp_result.h"

#include <sys/mount.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace talvo::testing_support {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The user reads the first question this long before answering, and the
// lanes work meanwhile: a short stand-in for a person, part of the scenario.
constexpr milliseconds kReading{1000};

long long Ms(Clock::duration duration)
{
    return std::chrono::duration_cast<milliseconds>(duration).count();
}

// The saved log's lines that tell of a file not restored or not decoded.
QStringList ErrorLines(const QString &log)
{
    const QString mark = QStringLiteral("\x01");
    const QStringList starts{CatalogueLine("strsErreurRecupDe", {mark}).section(mark, 0, 0),
                             CatalogueLine("strsDecryptError", {mark, mark}).section(mark, 0, 0)};
    QStringList errors;
    for (QString line : log.split(u'\n')) {
        line = line.trimmed();
        if (std::any_of(starts.begin(), starts.end(),
                        [&](const QString &start) { return line.startsWith(start); }))
            errors.append(line);
    }
    return errors;
}

// Bytes a relay carried during a job, and the logins over it.
struct TLinkUse {
    std::uint64_t bytes = 0; // from before the job's login to its end
    int logins = 0;
};

// The read-ahead moves a tenth more than one by one at most, with each session
// it opens beside the job's: `session` bytes, from its login to its close. A
// tenth more there too: a lane's session is not byte for byte the one measured
// (its signatures' lengths, its folder).
void ExpectNoMoreBytesThanOneByOne(const TLinkUse &readAhead, const TLinkUse &oneByOne, std::uint64_t session)
{
    const double allowed = 1.1 * (double(oneByOne.bytes) + double(readAhead.logins - 1) * double(session));
    EXPECT_LE(double(readAhead.bytes), allowed)
        << readAhead.bytes << " bytes with " << readAhead.logins << " logins against " << oneByOne.bytes
        << " one by one with " << oneByOne.logins << " (a session beside the job's: " << session << " bytes)";
}

// A file system of a few bytes on a folder while it lives; the folders that
// share it each have a folder of their own on it, bound over them.
class TSmallDisk {
public:
    TSmallDisk(const QString &folder, std::uint64_t bytes, const QStringList &sharing = {})
        : folder_(folder.toStdString())
    {
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0,
                           ("size=" + std::to_string(bytes / 1024) + "k").c_str()) == 0;
        for (qsizetype index = 0; mounted_ && index < sharing.size(); ++index) {
            const std::string own = folder_ + "/" + std::to_string(index);
            const std::string other = sharing[index].toStdString();
            std::filesystem::create_directory(own);
            bound_ = ::mount(own.c_str(), other.c_str(), nullptr, MS_BIND, nullptr) == 0;
            if (bound_)
                sharing_.push_back(other);
            else
                break;
        }
    }
    ~TSmallDisk()
    {
        for (auto other = sharing_.rbegin(); other != sharing_.rend(); ++other)
            ::umount2(other->c_str(), MNT_DETACH);
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    TSmallDisk(const TSmallDisk &) = delete;
    TSmallDisk &operator=(const TSmallDisk &) = delete;
    // False without root.
    bool Mounted() const { return mounted_ && bound_; }

private:
    std::string folder_;
    bool mounted_ = false;
    bool bound_ = true; // each folder that shares it
    std::vector<std::string> sharing_;
};

class TNoWorseThanOneByOne : public TReadAheadTest {
protected:
    // Mounts a file system of `bytes` on the destination for the test's time.
    bool MountDestination(std::size_t bytes) { return destination_.emplace(Dest(), bytes).Mounted(); }
    void TearDown() override
    {
        destination_.reset();
        TReadAheadTest::TearDown();
    }

    // The job apart (restoring the test's way, or with `restore`): the user
    // reads the next question for kReading, gives `first`, then `then` at
    // every later one; the job's result.
    int RestoreReadingTheFirstQuestion(TOverwriteAnswer first,
                                       std::optional<TOverwriteAnswer> then = std::nullopt,
                                       std::function<int()> restore = nullptr)
    {
        const int asked = int(window_.CallsOf(QStringLiteral("ConfirmOverwrite")).size());
        std::optional<TJobApart> job;
        if (restore)
            job.emplace(*this, std::move(restore));
        else
            job.emplace(*this);
        if (!window_.WaitForCalls(QStringLiteral("ConfirmOverwrite"), asked + 1)) {
            ADD_FAILURE() << "no question";
            return -1;
        }
        std::this_thread::sleep_for(kReading); // the user reads
        window_.PendingOverwrite()->Give(first);
        for (int question = 2; then && question <= versions_; ++question) {
            if (!window_.WaitForCalls(QStringLiteral("ConfirmOverwrite"), asked + question)) {
                ADD_FAILURE() << "no question " << question;
                return -1;
            }
            window_.PendingOverwrite()->Give(*then);
        }
        return job->Result();
    }

    // The entries of the versions' local folder, with what each holds.
    std::vector<std::string> LocalEntries() const
    {
        std::vector<std::string> entries;
        const auto folder = local_->Path() / "dest" / Local();
        for (const auto &entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            std::string what =
                entry.is_directory() ? "a folder" : "a file of " + std::to_string(entry.file_size());
            for (int index = 0; index < versions_; ++index) {
                if (name == Name(index) && !entry.is_directory()) {
                    const std::string content = ReadLocal(Local() + name);
                    what = content == Plain(index)              ? "the version"
                           : content == kUserCopy.toStdString() ? "the user's copy"
                                                                : what;
                }
            }
            entries.push_back(name + ": " + what);
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    // The bytes of a session beside the job's that does nothing, from its
    // login to its close. A second login through the relay makes it take in
    // all the first one sent before it closed; the two logins weigh the same.
    std::uint64_t BytesOfASession()
    {
        TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::None, TTcpRelay::kOnRequestOnly);
        relay.RefusePast(1);
        std::uint64_t login = 0;
        {
            const std::unique_ptr<TSFTPTool> first = context_->NewSession();
            EXPECT_EQ(first->Connect({}, {}, context_->Password, relay.Port()), srOk);
            login = relay.Relayed();
        }
        const std::unique_ptr<TSFTPTool> second = context_->NewSession();
        EXPECT_EQ(second->Connect({}, {}, context_->Password, relay.Port()), srOk);
        EXPECT_EQ(relay.Refused(), 0);
        return relay.Relayed() - login;
    }

    std::optional<TSmallDisk> destination_;
};

using TNoWorseThanOneByOneWays = TBothWays<TNoWorseThanOneByOne>;

INSTANTIATE_TEST_SUITE_P(, TNoWorseThanOneByOneWays, ::testing::Values(TWay::Walk, TWay::Selection),
                         [](const ::testing::TestParamInfo<TWay> &info) {
                             return info.param == TWay::Walk ? "Walk" : "Selection";
                         });

// A ZIP version selected first, then two sealed ones, every target there
// with an old copy, on a destination with room for the old copies and two
// versions more: one by one, each version replaces its old copy in turn and
// needs one. While the user reads the ZIP's question, nothing done ahead may
// take the room its extraction needs. A selection, so that the ZIP comes first
// however the server lists the folder.
TEST_F(TNoWorseThanOneByOne, AZipVersionIsRestoredOnADestinationWithRoomForOneByOne)
{
    versions_ = 3;
    way_ = TWay::Selection;
    const std::string zip = "DATET40E656CB02F684BE-" + Name(0) + ".ZIP";
    PutFolder(folder_ + "/w");
    PutZip(folder_ + "/w/" + zip, Name(0), Plain(0));
    QStringList names{QString::fromStdString(zip)};
    for (int index = 1; index < versions_; ++index) {
        PutSealed(folder_ + "/w/" + RemoteName(index), Plain(index));
        names.append(QString::fromStdString(RemoteName(index)));
    }
    // Less than a version is left over, for the folders.
    if (!MountDestination((std::size_t(versions_) + 2) * kVersionSize + 64 * 1024))
        GTEST_SKIP() << "mounting a small file system takes root";
    const auto restore = [&](bool oneByOne) {
        for (int index = 0; index < versions_; ++index)
            WriteLocal(Name(index), PatternBytes(kVersionSize, unsigned(100 + index)));
        Connect();
        if (oneByOne)
            OneByOne();
        const qsizetype asked = window_.CallsOf(QStringLiteral("ConfirmOverwrite")).size();
        const int result = RestoreReadingTheFirstQuestion(TOverwriteAnswer::OuiPourTous, std::nullopt,
                                                          [&] { return Restore(folder_ + "/w", names); });
        const QStringList questions = window_.CallsOf(QStringLiteral("ConfirmOverwrite")).mid(asked);
        EXPECT_EQ(questions.size(), 1);
        EXPECT_TRUE(!questions.isEmpty() && questions[0].endsWith(QString::fromStdString(Name(0))))
            << "the only question is the ZIP's: " << questions.join(u',').toStdString();
        return result;
    };
    ASSERT_EQ(restore(true), 0);
    ASSERT_EQ(Restored(), versions_) << "no room for one by one: " << SavedLog().toStdString();
    ASSERT_EQ(ErrorLines(SavedLog()), QStringList());

    EXPECT_EQ(restore(false), 0);
    EXPECT_EQ(ErrorLines(SavedLog()), QStringList());
    ExpectAllRestoredAsOneByOne();
}

// Three versions in the order the job restores them: the first's target is
// the user's copy, the second's name is taken by a folder of the user's, the
// third is new. "Oui pour tous" at the only question, the first's. One by one
// fails the second's decode, logs it and restores the third; so does the
// read-ahead, with the same result, files and error lines.
TEST_P(TNoWorseThanOneByOneWays, AVersionThatCannotBePutInPlaceFailsAsOneByOne)
{
    versions_ = 3;
    PutVersions(versions_);
    Connect();
    const std::vector<int> order = MetOrder();
    ASSERT_EQ(order.size(), 3U);
    const std::string usersCopy = Local() + Name(order[0]);
    const std::string takenByAFolder = Local() + Name(order[1]);
    const std::string fresh = Local() + Name(order[2]);
    std::filesystem::create_directory(local_->Path() / "dest" / Local());
    struct TOutcome {
        int result = -1;
        QStringList asked;
        QStringList errors;
        std::vector<std::string> files;
    };
    const auto restore = [&](bool oneByOne) {
        std::filesystem::remove(local_->Path() / "dest" / fresh);
        WriteLocal(usersCopy, kUserCopy.toStdString());
        std::filesystem::create_directory(local_->Path() / "dest" / takenByAFolder);
        Connect();
        if (oneByOne)
            OneByOne();
        const qsizetype asked = window_.CallsOf(QStringLiteral("ConfirmOverwrite")).size();
        TOutcome outcome;
        outcome.result = RestoreReadingTheFirstQuestion(TOverwriteAnswer::OuiPourTous);
        outcome.asked = window_.CallsOf(QStringLiteral("ConfirmOverwrite")).mid(asked);
        outcome.errors = ErrorLines(SavedLog());
        outcome.files = LocalEntries();
        return outcome;
    };
    const TOutcome oneByOne = restore(true);
    // One by one asks about the first, tells of the second and goes on with the third.
    ASSERT_EQ(oneByOne.asked.size(), 1);
    ASSERT_TRUE(oneByOne.asked[0].endsWith(QString::fromStdString(usersCopy)));
    ASSERT_FALSE(oneByOne.errors.isEmpty()) << SavedLog().toStdString();
    ASSERT_EQ(ReadLocal(fresh), Plain(order[2]));

    const TOutcome readAhead = restore(false);
    EXPECT_EQ(readAhead.result, oneByOne.result);
    EXPECT_EQ(readAhead.asked, oneByOne.asked);
    EXPECT_EQ(readAhead.errors, oneByOne.errors) << SavedLog().toStdString();
    EXPECT_EQ(readAhead.files, oneByOne.files);
    EXPECT_TRUE(TempFolderEmpty());
}

// Every target there; the user reads the first question, then refuses each
// version, one at a time or all at once: what crosses the link is what one by
// one moves, and the sessions the lanes open.
TEST_P(TNoWorseThanOneByOneWays, VersionsTheUserRefusesDoNotCrossTheLink)
{
    struct TCase {
        const char *answers;
        TOverwriteAnswer first;
        std::optional<TOverwriteAnswer> then;
    };
    PutVersionsAndTheirTargets();
    for (const TCase &row : {TCase{"Non at each", TOverwriteAnswer::Non, TOverwriteAnswer::Non},
                             TCase{"Non pour tous", TOverwriteAnswer::NonPourTous, std::nullopt}}) {
        SCOPED_TRACE(row.answers);
        const auto restore = [&](bool oneByOne) {
            TLinkUse use;
            TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::None, TTcpRelay::kOnRequestOnly);
            Connect(kRightPin, relay.Port());
            if (oneByOne)
                OneByOne();
            EXPECT_EQ(RestoreReadingTheFirstQuestion(row.first, row.then), 0);
            for (int index = 0; index < versions_; ++index)
                EXPECT_EQ(ReadLocal(Local() + Name(index)), kUserCopy.toStdString()) << Name(index);
            ExpectOnlyWholeFiles();
            EXPECT_TRUE(TempFolderEmpty());
            use.bytes = relay.Relayed();
            use.logins = relay.Connections();
            return use;
        };
        const TLinkUse oneByOne = restore(true);
        const TLinkUse readAhead = restore(false);
        ExpectNoMoreBytesThanOneByOne(readAhead, oneByOne, BytesOfASession());
    }
}

// Room in the temp folder for a few of sixteen versions, the first one's
// target there: while the user reads its question, the lanes fill the temp
// folder, and the first to find no room ends the read-ahead. What they
// brought serves the walk: over the link a tenth more than one by one at
// most, the same files, no error, and no longer than one by one, a stall
// time-out and a second. Last, one small disk for the temp folder and the
// destination, with room for one by one: the old copies of twelve versions
// that compress well, every target there, one version sealed and two plain;
// over a link of 256 KiB/s. Sealed versions fetched ahead that fill it leave
// the decode of a plain one no room: what they cost crosses the link once.
TEST_F(TNoWorseThanOneByOne, LanesThatFillTheTempFolderMoveNoMoreThanOneByOne)
{
    struct TCase {
        const char *disk;
        // Sealed versions the temp folder's own disk has room for, and half of
        // one more: the versions' room is not a page short. 0: the disk is the
        // destination's too, with room for one by one.
        int room;
        int versions = 16;
        std::size_t size = kVersionSize;
        bool compressible = false; // a version's plain bytes are many more than its sealed ones
        std::uint64_t pace = 0;    // the link's bytes a second; 0: no pace
    };
    const std::filesystem::path remote = servers_->chroot / "votrecompte" / folder_ / "w";
    for (const TCase &row :
         {TCase{"room for 2 versions", 2}, TCase{"room for 6 versions", 6}, TCase{"room for 10 versions", 10},
          TCase{"the destination's disk with room for one by one", 0, kVersions, 1 << 20, true,
                256 * 1024}}) {
        SCOPED_TRACE(row.disk);
        versions_ = row.versions;
        versionSize_ = row.size;
        compressible_ = row.compressible;
        std::filesystem::remove_all(remote);
        PutVersions(versions_);
        const std::uint64_t sealed = std::filesystem::file_size(remote / RemoteName(0));
        const bool withDestination = row.room == 0;
        std::optional<TSmallDisk> disk;
        if (withDestination) {
            // The old copies, as large as their versions, a sealed version
            // and two plain ones beside them; a little for the folders.
            std::filesystem::create_directory(local_->Path() / "disk");
            disk.emplace(LocalPath("disk"), (std::uint64_t(versions_) + 2) * row.size + sealed + 64 * 1024,
                         QStringList{Dest(), LocalPath("temp")});
        } else {
            disk.emplace(LocalPath("temp"), (2 * std::uint64_t(row.room) + 1) * sealed / 2);
        }
        if (!disk->Mounted())
            GTEST_SKIP() << "mounting a small file system takes root";
        const auto restore = [&](bool oneByOne) {
            if (withDestination) {
                std::filesystem::create_directories(local_->Path() / "dest" / Local());
                for (int index = 0; index < versions_; ++index)
                    WriteLocal(Local() + Name(index), PatternBytes(row.size, unsigned(100 + index)));
            } else {
                PutTargets(1);
            }
            TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::None, TTcpRelay::kOnRequestOnly);
            relay.PaceTo(row.pace);
            Connect(kRightPin, relay.Port());
            if (oneByOne)
                OneByOne();
            const auto start = Clock::now();
            EXPECT_EQ(RestoreReadingTheFirstQuestion(TOverwriteAnswer::OuiPourTous), 0);
            const Clock::duration took = Clock::now() - start;
            ExpectAllRestoredAsOneByOne();
            EXPECT_EQ(ErrorLines(SavedLog()), QStringList());
            return std::pair(TLinkUse{relay.Relayed(), relay.Connections()}, took);
        };
        const auto [oneByOne, oneByOneTime] = restore(true);
        const auto [readAhead, readAheadTime] = restore(false);
        ExpectNoMoreBytesThanOneByOne(readAhead, oneByOne, BytesOfASession());
        EXPECT_LE(readAheadTime, oneByOneTime + TReadAheadSetup::kStallTimeout + std::chrono::seconds(1))
            << Ms(readAheadTime) << " ms against " << Ms(oneByOneTime) << " ms one by one";
    }
}

// Two versions selected, the second large, over a slow link (1 MiB/s: scaled
// down, a few MiB stand for the tens of a real restore); the first's target
// is there. The second's transfer is cut in its middle: for one by one on the
// job's own session, with the lanes on the lane that fetches it (the job's
// session stays whole). One by one logs in again and resumes; the read-ahead
// moves no more and, from the answer on, takes no longer: the half fetched
// again would cost two seconds.
TEST_F(TNoWorseThanOneByOne, ALaneCutMidVersionCostsNoMoreThanOneByOnesResume)
{
    constexpr milliseconds kStall{100};
    constexpr std::uint64_t kPace = 1 << 20; // bytes a second, both directions
    versions_ = 2;
    way_ = TWay::Selection; // the large one second, however the server lists the folder
    const std::string second = PatternBytes(4 << 20, 2);
    PutFolder(folder_ + "/w");
    PutSealed(folder_ + "/w/" + RemoteName(0), Plain(0));
    PutSealed(folder_ + "/w/" + RemoteName(1), second);
    const auto sealed = [this](int index) {
        return std::filesystem::file_size(servers_->chroot / "votrecompte" / folder_ / "w" /
                                          RemoteName(index));
    };
    const auto expectRestored = [&] {
        EXPECT_TRUE(ReadLocal(Name(0)) == Plain(0));
        EXPECT_TRUE(ReadLocal(Name(1)) == second);
        EXPECT_FALSE(context_->RestoreHadErrors) << SavedLog().toStdString();
        EXPECT_EQ(ErrorLines(SavedLog()), QStringList());
        EXPECT_TRUE(TempFolderEmpty());
        std::filesystem::remove(local_->Path() / "dest" / Name(1));
        WriteLocal(Name(0), kUserCopy.toStdString());
    };
    WriteLocal(Name(0), kUserCopy.toStdString());

    TLinkUse oneByOne;
    std::uint64_t login = 0; // the job's
    Clock::duration oneByOneTime{};
    {
        TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::Cut, TTcpRelay::kOnRequestOnly);
        relay.PaceTo(kPace);
        Connect(kRightPin, relay.Port());
        login = relay.Relayed();
        OneByOne();
        // The job's session is cut once it has carried half the second version.
        const std::shared_future<void> half = relay.WhenRelayed(login + sealed(0) + sealed(1) / 2);
        TJobApart job(*this);
        ASSERT_TRUE(window_.WaitForCalls(QStringLiteral("ConfirmOverwrite"), 1)); // the first of the test
        // Nothing moves while the question is open: the user answers at once.
        const auto answered = Clock::now();
        window_.PendingOverwrite()->Give(TOverwriteAnswer::OuiPourTous);
        ASSERT_EQ(half.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        relay.FaultNow();
        EXPECT_EQ(job.Result(), 0);
        oneByOneTime = Clock::now() - answered;
        oneByOne.bytes = relay.Relayed();
        oneByOne.logins = relay.Connections();
        ASSERT_EQ(oneByOne.logins, 2) << "one by one logs in again after the cut";
        expectRestored();
    }

    TLinkUse readAhead;
    Clock::duration readAheadTime{};
    {
        // Each session beside the job's is cut after its login and half the second version.
        TTcpRelay relay(servers_->sftpPort, TTcpRelay::TFault::Cut, login + sealed(1) / 2,
                        TTcpRelay::TFaulty::LaterConnections);
        relay.PaceTo(kPace);
        Connect(kRightPin, relay.Port());
        UseReadAhead({.StallTimeout = kStall});
        // Beyond the logins and the listing, only a lane on the second version moves bytes.
        const std::shared_future<void> laneStarted = relay.WhenRelayed(3 * login + 128 * 1024);
        TJobApart job(*this);
        ASSERT_TRUE(
            window_.WaitForCalls(QStringLiteral("ConfirmOverwrite"), 2)); // one by one asked the first
        // The user reads until a lane has started on it, a second at most.
        laneStarted.wait_for(kReading);
        const auto answered = Clock::now();
        window_.PendingOverwrite()->Give(TOverwriteAnswer::OuiPourTous);
        EXPECT_EQ(job.Result(), 0);
        readAheadTime = Clock::now() - answered;
        readAhead.bytes = relay.Relayed();
        readAhead.logins = relay.Connections();
        expectRestored();
    }
    ExpectNoMoreBytesThanOneByOne(readAhead, oneByOne, BytesOfASession());
    EXPECT_LE(readAheadTime, oneByOneTime + kStall + std::chrono::seconds(1))
        << Ms(readAheadTime) << " ms against " << Ms(oneByOneTime) << " ms one by one";
}

// The lanes' link crawls (16 KB/s for each of eight lanes: it moves, the
// stall time-out never ends it) while the job's own session is fast: a lane
// slower than the walk does not hold it for the rest of its version. A relay
// in front sends the job's session, the first to connect, straight to the
// server (or through a round trip of 20 ms), and every later one through the
// slow relay. The user reads the first question while the lanes start; from
// the answer on, the read-ahead is stopped once it has taken longer than it
// may. Every target there and "Oui pour tous"; or only the first's, so that
// the lanes fetch the new versions beyond it while the user reads, and the
// walk meets them before it has timed a fetch of its own: it refuses the
// first, or fetches a tiny one far away, whose timing is mostly the round
// trip and the lanes' bytes meanwhile, and tells little of its pace. Last,
// every target there, the job's session and the lanes behind a satellite's
// round trip (600 ms), the lanes crawling at 8 KB/s each: waiting for each
// lane in turn until it gives it up would cost the walk its own first bytes'
// wait (two round trips) eight times; all the lanes together may cost it no
// more than the default stall time-out.
TEST_F(TNoWorseThanOneByOne, ALaneThatCrawlsDoesNotHoldTheWalk)
{
    constexpr milliseconds kStall{1000};
    constexpr std::chrono::microseconds kRoundTrip{20000};
    constexpr std::chrono::microseconds kSatellite{600000};
    struct TCase {
        const char *start;
        TOverwriteAnswer answer;             // to the first question
        int targets;                         // there, of the first versions met
        std::chrono::microseconds roundTrip; // the job's session's; none: straight to the server
        std::size_t first;                   // the first version's size
        int versions = kVersions;
        milliseconds stall = kStall;
        bool lanesFarToo = false;    // behind the same round trip, past their crawl
        std::uint64_t crawl = 16000; // each lane's bytes a second
    };
    const std::filesystem::path remote = servers_->chroot / "votrecompte" / folder_ / "w";
    for (const TCase &row :
         {TCase{"every target there", TOverwriteAnswer::OuiPourTous, kVersions, {}, kVersionSize},
          TCase{"Non at the first", TOverwriteAnswer::Non, 1, {}, kVersionSize},
          TCase{"Non pour tous at the first", TOverwriteAnswer::NonPourTous, 1, {}, kVersionSize},
          TCase{"Oui at a small first far away", TOverwriteAnswer::Oui, 1, kRoundTrip, 64},
          TCase{"every target there, the job and the lanes far away", TOverwriteAnswer::OuiPourTous,
                kVersions, kSatellite, kVersionSize, kVersions, TReadAheadSetup::kStallTimeout, true,
                8000}}) {
        SCOPED_TRACE(row.start);
        versions_ = row.versions;
        otherSizes_.clear();
        std::filesystem::remove_all(remote);
        PutVersions(versions_);
        ResizeTheFirstMet(row.first);
        const bool refused =
            row.answer == TOverwriteAnswer::Non || row.answer == TOverwriteAnswer::NonPourTous;
        const auto restore = [&](bool oneByOne, std::optional<Clock::duration> limit) {
            PutTargets(row.targets);
            std::optional<TDelayRelay> delay;
            if (row.roundTrip.count() > 0)
                delay.emplace(servers_->sftpPort, row.roundTrip);
            TTcpRelay crawling(row.lanesFarToo ? delay->Port() : servers_->sftpPort, TTcpRelay::TFault::None,
                               TTcpRelay::kOnRequestOnly);
            crawling.PaceTo(TFetchAhead::kLanes * row.crawl);
            bool first = true; // of the front relay's thread
            TTcpRelay front(
                [&first, job = delay ? delay->Port() : servers_->sftpPort, slow = crawling.Port()](int) {
                    return std::optional<std::uint16_t>(std::exchange(first, false) ? job : slow);
                });
            Connect(kRightPin, front.Port());
            if (oneByOne)
                OneByOne();
            else
                UseReadAhead({.StallTimeout = row.stall});
            const int asked = int(window_.CallsOf(QStringLiteral("ConfirmOverwrite")).size());
            TJobApart job(*this);
            if (!window_.WaitForCalls(QStringLiteral("ConfirmOverwrite"), asked + 1)) {
                ADD_FAILURE() << "no question";
                return Clock::duration::max() / 2;
            }
            std::this_thread::sleep_for(kReading); // the user reads
            const auto answered = Clock::now();
            window_.PendingOverwrite()->Give(row.answer);
            if (limit && !job.EndsWithin(*limit)) {
                ADD_FAILURE() << "still running after " << Ms(Clock::now() - answered) << " ms";
                return Clock::now() - answered;
            }
            EXPECT_EQ(job.Result(), 0);
            const Clock::duration took = Clock::now() - answered;
            ExpectRestoredAsOneByOne(refused ? 1 : 0);
            EXPECT_EQ(ErrorLines(SavedLog()), QStringList());
            return took;
        };
        const Clock::duration oneByOne = restore(true, std::nullopt);
        const Clock::duration limit = oneByOne + row.stall + std::chrono::seconds(1);
        const Clock::duration readAhead = restore(false, limit);
        EXPECT_LE(readAhead, limit) << Ms(readAhead) << " ms against " << Ms(oneByOne) << " ms one by one";
    }
}

// One link that the job's session and the lanes share fairly (1 MiB/s: a few
// MiB stand for a real restore's hundreds), and the lanes' own connections
// slowing to a crawl (8 KB/s each: they still move, the stall time-out never
// ends them) once nine tenths of the versions' bytes have crossed it. Until
// then the lanes save the walk little, the link being full anyway; from then
// on the walk may wait for them no longer than the pace rule allows: what the
// lanes brought while it waited counts once. The front relay sends the job's
// session, the first to connect, to the shared relay, and every later one
// through the lanes' own relay in front of it, so that only the lanes crawl.
// Two ways to start: no target there, the lanes start with the walk and share
// its first fetch, which gives the walk its pace; or every target there, the
// user reads the first question, answers "Oui" to it and the next, so that the
// walk measures its own fetches alone on the link, then "Oui pour tous" at the
// third, the lanes' link held until the walk has fetched that version too.
// Then, on a slower link (512 KB/s) with longer versions, the lanes start with
// the walk and bring much while it fetches its first version: those bytes only
// slowed that fetch, and earn the lanes no time to spend on the crawl; the
// walk loses no more than a stall time-out. So too with a first version twice
// as long and the crawl from three quarters, and with a link that serves the
// job's session a turn in three of its share while the lanes stream, as a
// real link gives a session that waited idle less than those already busy.
// Last, a link whose pace changes once the walk has measured it: the job's
// session alone on it at 200 KiB/s while the walk fetches its first versions
// (every target there, "Oui" twice, then "Oui pour tous"), then at 8 MiB/s
// from when the lanes start, the lanes on a path of their own at 400 KiB/s in
// all: lanes that keep up with the walk's old pace must not hold it to that
// pace; it loses no more than a stall time-out.
TEST_F(TNoWorseThanOneByOne, LanesThatCrawlLateOnASharedLinkCostNoMoreThanThePaceRuleAllows)
{
    constexpr std::uint64_t kShared = 1 << 20; // bytes a second, both directions
    constexpr std::uint64_t kSlower = 512 * 1000;
    // Little of a pause goes at once: the walk's first fetch, after the
    // reading, measures the link's pace and not the pause.
    constexpr milliseconds kBurst{10};
    constexpr std::uint64_t kCrawl = TFetchAhead::kLanes * 8 * 1000;
    constexpr std::uint64_t kHeld = 1; // a byte a second
    // The first rows' lanes cost no more than this, less than a stall
    // time-out: a read-ahead that met it once must go on meeting it.
    constexpr milliseconds kPaceLoss{1000};
    constexpr milliseconds kStall = TReadAheadSetup::kStallTimeout;
    struct TCase {
        const char *start;
        int versions;
        int alone;            // "Oui" before "Oui pour tous"; none: no target there
        milliseconds allowed; // beyond one by one's time and a second
        std::size_t size = kVersionSize;
        std::uint64_t shared = kShared;
        std::size_t first = 0;        // the first version's size; 0: as the others
        int crawlFrom = 90;           // percent of the versions' bytes; 0: no crawl
        bool jobServedLess = false;   // a turn in three, while the lanes have bytes
        std::uint64_t jobThen = 0;    // the shared link's pace once the lanes start; 0: the same
        std::uint64_t lanesApart = 0; // the lanes' own path to the server, all together; 0: the shared link
    };
    const std::filesystem::path remote = servers_->chroot / "votrecompte" / folder_ / "w";
    for (const TCase &row :
         {TCase{"the lanes start with the walk", 40, 0, kPaceLoss},
          TCase{"the walk fetches alone first", 28, 2, kPaceLoss},
          TCase{"the lanes start with the walk on a slower link", 12, 0, kStall, 768 * 1024, kSlower},
          TCase{"a longer first version, the crawl from three quarters", 12, 0, kStall, 512 * 1024, kSlower,
                1024 * 1024, 75},
          TCase{"the job's session gets less than its share", 16, 0, kStall, 512 * 1024, kSlower, 0, 90,
                true},
          TCase{"the job's link faster once the lanes start", 24, 2, kStall, kVersionSize, 200 * 1024, 0, 0,
                false, 8 << 20, 400 * 1024}}) {
        SCOPED_TRACE(row.start);
        versions_ = row.versions;
        versionSize_ = row.size;
        otherSizes_.clear();
        std::filesystem::remove_all(remote);
        PutVersions(versions_);
        if (row.first != 0)
            ResizeTheFirstMet(row.first);
        // A version of the row's size, and all the versions.
        const std::uint64_t sealed = std::filesystem::file_size(remote / RemoteName(MetOrder().back()));
        std::uint64_t all = 0;
        for (const auto &entry : std::filesystem::directory_iterator(remote))
            all += entry.file_size();
        const auto restore = [&](bool oneByOne, Clock::duration bound) {
            std::filesystem::remove_all(local_->Path() / "dest" / Local());
            std::filesystem::create_directories(local_->Path() / "dest" / Local());
            if (row.alone > 0)
                PutTheUsersCopies();
            TTcpRelay shared(servers_->sftpPort, TTcpRelay::TFault::None, TTcpRelay::kOnRequestOnly);
            shared.PaceTo(row.shared, kBurst);
            if (row.jobServedLess)
                shared.ServeFirstOneTurnIn(3);
            TTcpRelay lanes(row.lanesApart > 0 ? servers_->sftpPort : shared.Port(), TTcpRelay::TFault::None,
                            TTcpRelay::kOnRequestOnly);
            lanes.PaceTo(row.lanesApart);
            bool first = true; // of the front relay's thread
            TTcpRelay front([&first, job = shared.Port(), later = lanes.Port()](int) {
                return std::optional<std::uint16_t>(std::exchange(first, false) ? job : later);
            });
            Connect(kRightPin, front.Port());
            const std::shared_future<void> late =
                shared.WhenRelayed(shared.Relayed() + all * std::uint64_t(row.crawlFrom) / 100);
            if (oneByOne)
                OneByOne();
            else
                UseReadAhead({});
            const int asked = int(window_.CallsOf(QStringLiteral("ConfirmOverwrite")).size());
            const auto question = [&](int number) {
                const bool came = window_.WaitForCalls(QStringLiteral("ConfirmOverwrite"), asked + number);
                if (!came)
                    ADD_FAILURE() << "no question " << number;
                return came;
            };
            TJobApart job(*this);
            auto started = Clock::now();
            if (row.alone > 0) {
                if (!question(1))
                    return Clock::duration::max() / 2;
                std::this_thread::sleep_for(kReading); // the user reads
                started = Clock::now();
                for (int number = 1; number <= row.alone; ++number) {
                    if (!question(number))
                        return Clock::duration::max() / 2;
                    window_.PendingOverwrite()->Give(TOverwriteAnswer::Oui);
                }
                if (!question(row.alone + 1))
                    return Clock::duration::max() / 2;
                lanes.PaceTo(kHeld);
                const std::shared_future<void> fetched = shared.WhenRelayed(shared.Relayed() + sealed);
                window_.PendingOverwrite()->Give(TOverwriteAnswer::OuiPourTous);
                fetched.wait_for(std::chrono::seconds(60));
                if (row.jobThen > 0)
                    shared.PaceTo(row.jobThen, kBurst);
                lanes.PaceTo(row.lanesApart);
            }
            if (row.crawlFrom > 0 &&
                late.wait_for(bound - (Clock::now() - started)) == std::future_status::ready)
                lanes.PaceTo(kCrawl);
            if (!job.EndsWithin(bound - (Clock::now() - started))) {
                ADD_FAILURE() << "stopped, still running after " << Ms(Clock::now() - started) << " ms";
                return Clock::now() - started;
            }
            EXPECT_EQ(job.Result(), 0);
            const Clock::duration took = Clock::now() - started;
            ExpectAllRestoredAsOneByOne();
            return took;
        };
        const Clock::duration oneByOne = restore(true, std::chrono::minutes(2));
        // A read-ahead held far longer than that is stopped, its time told all the same.
        const Clock::duration readAhead = restore(false, 2 * oneByOne + std::chrono::seconds(10));
        EXPECT_LE(readAhead, oneByOne + row.allowed + std::chrono::seconds(1))
            << Ms(readAhead) << " ms against " << Ms(oneByOne) << " ms one by one";
    }
}

} // namespace
} // namespace talvo::testing_support
