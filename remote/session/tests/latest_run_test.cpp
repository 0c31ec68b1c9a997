// One connection test at a time: a run that is replaced, dropped or whose
// owner goes away is told to stop, nobody waits for it, and its result never
// arrives; the latest run's result arrives once, on the thread that made it.
#include "session/latest_run.h"

#include "session/stoppable_threads.h"
#include "sftp/stop_signal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <vector>

namespace talvo {
namespace {

using namespace std::chrono_literals;

// Bounds only: every wait ends on what it waits for.
constexpr auto kBound = 60s;

class LatestRun : public ::testing::Test {
protected:
    // Lets the threads end, then hands on the results they posted.
    void DeliverAll()
    {
        const QDeadlineTimer deadline(kBound);
        while (threads_.Running() > 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_EQ(threads_.Running(), 0);
        QCoreApplication::processEvents();
    }

    TLatestRun<int>::TDone Record()
    {
        return [this](const int &result) {
            delivered_.push_back(result);
            onApplicationThread_ = onApplicationThread_ && QThread::currentThread() == application_.thread();
        };
    }

    int argc_ = 1;
    char name_[8] = "latest";
    char *argv_[1] = {name_};
    QCoreApplication application_{argc_, argv_};
    TStoppableThreads threads_{kBound};
    std::vector<int> delivered_;
    bool onApplicationThread_ = true;
};

// How the first run is left behind.
enum class TLeft { ByANewerRun, ByDrop, ByItsOwnerGoing };

class LatestRunLeft : public LatestRun, public ::testing::WithParamInterface<TLeft> {};

const char *const kLeftNames[] = {"ByANewerRun", "ByDrop", "ByItsOwnerGoing"};

INSTANTIATE_TEST_SUITE_P(, LatestRunLeft,
                         ::testing::Values(TLeft::ByANewerRun, TLeft::ByDrop, TLeft::ByItsOwnerGoing),
                         [](const ::testing::TestParamInfo<TLeft> &info) {
                             return kLeftNames[int(info.param)];
                         });

// The first run sits where no stop reaches (name resolution) until the test
// lets it go: leaving it must not wait for it.
TEST_P(LatestRunLeft, TheRunLeftBehindIsStoppedNotAwaitedAndItsResultDropped)
{
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> sawItsStop = false;
    std::optional<TLatestRun<int>> latest(std::in_place, threads_);
    latest->Start(
        [released, &sawItsStop](const TStopSignal &stop) {
            released.wait_for(kBound);
            sawItsStop = stop.IsRequested();
            return 1;
        },
        Record());

    switch (GetParam()) {
    case TLeft::ByANewerRun:
        latest->Start([](const TStopSignal &) { return 2; }, Record());
        break;
    case TLeft::ByDrop:
        latest->Drop();
        break;
    case TLeft::ByItsOwnerGoing:
        latest.reset();
        break;
    }
    EXPECT_GE(threads_.Running(), 1) << "the first run still sits in its wait";
    release.set_value();
    ASSERT_NO_FATAL_FAILURE(DeliverAll());

    EXPECT_TRUE(sawItsStop);
    const std::vector<int> expected = GetParam() == TLeft::ByANewerRun ? std::vector{2} : std::vector<int>{};
    EXPECT_EQ(delivered_, expected);
    EXPECT_TRUE(onApplicationThread_);
}

// A connection test's second attempt starts from the first one's result: it
// is the latest run, so leaving it stops it.
TEST_F(LatestRun, ARunStartedFromTheResultBeforeIsTheLatest)
{
    TLatestRun<int> latest(threads_);
    latest.Start([](const TStopSignal &) { return 1; },
                 [&](const int &first) {
                     delivered_.push_back(first);
                     latest.Start(
                         [](const TStopSignal &stop) { return StopRequestedWithin(kBound, &stop) ? 3 : 2; },
                         Record());
                 });
    const QDeadlineTimer deadline(kBound);
    while (delivered_.empty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(delivered_, std::vector{1});

    latest.Drop();
    const QDeadlineTimer stopped(kBound / 2);
    while (threads_.Running() > 0 && !stopped.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(threads_.Running(), 0) << "the second attempt never saw its stop";
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered_, std::vector{1}) << "the dropped attempt's result arrived";
}

} // namespace
} // namespace talvo
