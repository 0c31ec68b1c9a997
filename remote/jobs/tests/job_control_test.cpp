// Posting jobs and waiting for answers: what ends a wait, and what does not.

#include "jobs/job_control.h"

#include <gtest/gtest.h>

#include <thread>

namespace talvo {
namespace {

// Post is refused from the moment a job is posted until JobTaken, including while the worker holds
// it after WaitForJob. The window cannot replace a running job.
TEST(JobControl, PostsOneJobAtATime)
{
    TJobControl control;
    EXPECT_TRUE(control.Idle());
    EXPECT_FALSE(control.Post(TJobRequest{jobNone, {}, {}, {}})) << "code 0 is no job";
    ASSERT_TRUE(control.Post(TJobRequest{jobChangeDir, QStringLiteral(".."), {}, {}}));
    EXPECT_FALSE(control.Idle());
    EXPECT_FALSE(control.Post(TJobRequest{jobList, {}, {}, {}})) << "a job is pending";

    const std::optional<TJobRequest> taken = control.WaitForJob();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->Code, jobChangeDir);
    EXPECT_EQ(taken->Arg, QStringLiteral(".."));
    EXPECT_FALSE(control.Post(TJobRequest{jobList, {}, {}, {}})) << "the job is running";
    control.JobTaken();
    EXPECT_TRUE(control.Idle());
    EXPECT_TRUE(control.Post(TJobRequest{jobList, {}, {}, {}}));
}

// taken starts non-empty, so an empty result proves that WaitForJob returned nullopt. Terminate
// may run before or after the worker starts waiting: the wait checks its condition first, so both
// orders end it.
TEST(JobControl, TerminateEndsTheWaitForAJob)
{
    TJobControl control;
    std::optional<TJobRequest> taken = TJobRequest{jobList, {}, {}, {}};
    std::thread worker([&] { taken = control.WaitForJob(); });
    control.Terminate();
    worker.join();
    EXPECT_FALSE(taken);
    EXPECT_TRUE(control.TerminateSignal().IsRequested());
}

// Post may also land before the worker waits. The wait's first check then finds the pending
// request without needing the notify.
TEST(JobControl, AJobPostedFromAnotherThreadWakesTheWorker)
{
    TJobControl control;
    std::optional<TJobRequest> taken;
    std::thread worker([&] { taken = control.WaitForJob(); });
    ASSERT_TRUE(control.Post(TJobRequest{jobRestore, QStringLiteral("/dest"), {}, {}}));
    worker.join();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->Code, jobRestore);
}

enum class TEnd { Answer, Stop, Terminate };

class AnswerWait : public testing::TestWithParam<TEnd> {};

// got starts at -1, so an untouched value would fail the checks. A stop or terminate leaves the
// slot unanswered and marks it abandoned.
TEST_P(AnswerWait, EndsOnTheAnswerAStopOrTerminate)
{
    TJobControl control;
    auto slot = control.NewSlot<int>();
    std::optional<int> got = -1;
    std::thread worker([&] { got = control.Await(*slot); });
    switch (GetParam()) {
    case TEnd::Answer:
        slot->Give(5);
        break;
    case TEnd::Stop:
        control.RequestStop();
        break;
    case TEnd::Terminate:
        control.Terminate();
        break;
    }
    worker.join();
    if (GetParam() == TEnd::Answer) {
        EXPECT_EQ(got, 5);
        EXPECT_FALSE(slot->Abandoned());
        return;
    }
    EXPECT_FALSE(got);
    EXPECT_TRUE(slot->Abandoned());
    slot->Give(1); // a late answer is dropped
    EXPECT_TRUE(slot->Abandoned());
}

INSTANTIATE_TEST_SUITE_P(Ends, AnswerWait, testing::Values(TEnd::Answer, TEnd::Stop, TEnd::Terminate));

// An answer given before Await is found by the wait's first check, without sleeping. The second
// Give does not replace the first.
TEST(JobControl, AnAnswerGivenBeforeTheWaitIsKeptAndOnlyTheFirstCounts)
{
    TJobControl control;
    auto slot = control.NewSlot<int>();
    slot->Give(1);
    slot->Give(2);
    EXPECT_EQ(control.Await(*slot), 1);
}

// ClearStop lowers only the request. StopSeen stays true until ForgetStop clears both.
TEST(JobControl, AClearedStopStaysSeenUntilForgotten)
{
    TJobControl control;
    control.RequestStop();
    control.ClearStop();
    EXPECT_FALSE(control.StopRequested());
    EXPECT_TRUE(control.StopSeen());
    control.ForgetStop();
    EXPECT_FALSE(control.StopSeen());
}

} // namespace
} // namespace talvo
