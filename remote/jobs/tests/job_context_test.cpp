// The job context without a server: progress handlers, the job log and the
// overwrite answers, with the scripted window.

#include "jobs/job_context.h"

#include "scripted_window.h"

#include "catalogue/catalogue_tables.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

using testing_support::TScriptedWindow;

// Each test gets a fresh control, filter board, scripted window and tool. The context reads its
// clock from now_, which tests advance by hand to place each report in time.
class JobContextTest : public testing::Test {
protected:
    // The expected texts below are in French (Ko, Temps restant), so the catalogue is switched
    // before any context is made.
    JobContextTest() { UpdateStrings(Language::Francais); }

    TJobContext &Context()
    {
        // Built on the first call and kept for the rest of the test. A test may therefore request
        // a stop or terminate first. The clock lambda reads now_ at each call, so advancing now_
        // moves the context's time.
        if (!context_)
            context_ = std::make_unique<TJobContext>(TJobSetup{tool_,
                                                               window_,
                                                               control_,
                                                               filter_,
                                                               {},
                                                               {},
                                                               {},
                                                               {},
                                                               nullptr,
                                                               [this] { return now_; },
                                                               QLocale::c()});
        return *context_;
    }

    std::uint32_t now_ = 1000;
    TJobControl control_;
    TDateFilterBoard filter_;
    TScriptedWindow window_;
    // Declared after control_, whose terminate signal it points to, since members are built in
    // declaration order. Terminate on the control therefore also reaches the tool.
    TSFTPTool tool_{&control_.TerminateSignal(), {}, TSessionContext{}};
    // Declared last, so it is destroyed before the members it was built from.
    std::unique_ptr<TJobContext> context_;
};

enum class THandler { Transfer, Decode, Zip };
enum class TRequest { None, Stop, Terminate };

struct TCancelCase {
    THandler handler;
    TRequest request;
    bool cancel;
};

// Lets gtest print a failing case as handler/request numbers, for example 0/1 for a transfer under
// a stop.
void PrintTo(const TCancelCase &c, std::ostream *os)
{
    *os << int(c.handler) << "/" << int(c.request);
}

class ProgressCancel : public JobContextTest, public testing::WithParamInterface<TCancelCase> {};

// The request is made before the context exists. The transfer reports 100 of 200, which is 50 %,
// and the decode and zip handlers report 50 directly. Each case checks that Percent is 50, so the
// report was noted even when cancel is set.
TEST_P(ProgressCancel, FollowsTheHandlersRule)
{
    const TCancelCase &c = GetParam();
    if (c.request == TRequest::Stop)
        control_.RequestStop();
    if (c.request == TRequest::Terminate)
        control_.Terminate();
    bool cancel = false;
    switch (c.handler) {
    case THandler::Transfer:
        Context().TransferProgressEvent()(200, 100, cancel);
        break;
    case THandler::Decode: {
        Context().DecodeProgressEvent()(50, cancel);
        break;
    }
    case THandler::Zip:
        Context().ZipProgressEvent()("a.txt", 50, zip::TZipProcessOperation::poExtract,
                                     zip::TZipProgressPhase::ppProcess, cancel);
        break;
    }
    EXPECT_EQ(cancel, c.cancel);
    EXPECT_EQ(Context().Progress().Percent, 50.0) << "the report is counted whatever the answer";
}

// A transfer stops on either request; a decode never; an extraction only when
// the worker ends: a stop request alone waits for the restore walk's next step.
const TCancelCase kCancelCases[] = {
    {THandler::Transfer, TRequest::None, false},     {THandler::Transfer, TRequest::Stop, true},
    {THandler::Transfer, TRequest::Terminate, true}, {THandler::Decode, TRequest::None, false},
    {THandler::Decode, TRequest::Stop, false},       {THandler::Decode, TRequest::Terminate, false},
    {THandler::Zip, TRequest::None, false},          {THandler::Zip, TRequest::Stop, false},
    {THandler::Zip, TRequest::Terminate, true},
};

INSTANTIATE_TEST_SUITE_P(Handlers, ProgressCancel, testing::ValuesIn(kCancelCases));

// 400 of 400 is 100 %, so the window receives a full gauge. The context's own state then reads 0,
// so the next file starts from an empty gauge.
TEST_F(JobContextTest, ACompleteTransferShowsFullThenStartsTheGaugeAgain)
{
    bool cancel = false;
    Context().TransferProgress(400, 400, cancel);
    ASSERT_FALSE(window_.ProgressViews().empty());
    EXPECT_EQ(window_.ProgressViews().back().PercentRounded, 100);
    EXPECT_EQ(Context().Progress().PercentRounded, 0);
}

TEST_F(JobContextTest, EveryReportCountsButTheDisplayIsThrottled)
{
    Context().TransferSize = 100 * 1024;
    bool cancel = false;
    // Ten reports within one whole percent and 100 ms: one display.
    for (int i = 0; i < 10; ++i, now_ += 5)
        Context().TransferProgress(100000, 10000 + std::uint64_t(i) * 10, cancel);
    // The reports run from 10.00 % to 10.09 %, all rounding to 10, over 45 ms. The throttle lets
    // only the first one through.
    EXPECT_EQ(window_.ProgressViews().size(), 1u);
    // now_ was advanced once more after the last report of the loop, hence now_ - 5 (1045).
    EXPECT_EQ(Context().Progress().TickNow, now_ - 5) << "the state follows every report";
    EXPECT_DOUBLE_EQ(Context().Progress().Percent, 10.09);
    // A new whole percent is shown at once, with the speed since the file's
    // first report, which is less than 3 s old.
    Context().TransferProgress(100000, 11000, cancel);
    const auto views = window_.ProgressViews();
    ASSERT_EQ(views.size(), 2u);
    // 11000 of 100000 rounds to 11, a new whole percent. It is posted though only 50 ms passed
    // since the last display.
    EXPECT_EQ(views.back().PercentRounded, 11);
    ASSERT_TRUE(views.back().Text);
    // 1 % of 100 KiB in 50 ms.
    EXPECT_TRUE(views.back().Text->startsWith(QStringLiteral("11.00 Ko/100.00 Ko (20.00 Ko/s)")))
        << views.back().Text->toStdString();
}

// A restore's read-ahead shows a download from wherever it has got to: the
// speed counts from the first report after the mark, not from the previous
// file's last one.
TEST_F(JobContextTest, AMarkedDownloadCountsItsSpeedFromItsOwnReports)
{
    Context().TransferSize = 100 * 1024;
    bool cancel = false;
    Context().TransferProgress(1000, 0, cancel);
    now_ += 100;
    Context().TransferProgress(1000, 100, cancel);
    now_ += 100;
    // The next report starts the speed anew. Without the mark, the 60 % report at tick 1300 would
    // count from the 0 % one at tick 1000 and show a speed.
    Context().MarkTick();
    now_ += 100;
    Context().TransferProgress(1000, 600, cancel);
    ASSERT_FALSE(window_.ProgressViews().empty());
    // 600 of 1000 is 60 %, and with TransferSize 102400 bytes the done size is 61440 bytes, shown
    // as 60.00 Ko.
    EXPECT_EQ(window_.ProgressViews().back().PercentRounded, 60);
    ASSERT_TRUE(window_.ProgressViews().back().Text);
    EXPECT_EQ(*window_.ProgressViews().back().Text,
              QStringLiteral("60.00 Ko/100.00 Ko (0 Ko/s) - Temps restant: N/A"))
        << "one report of this download spans no time: no speed yet";
    now_ += 100;
    Context().TransferProgress(1000, 700, cancel);
    ASSERT_TRUE(window_.ProgressViews().back().Text);
    // 10 % of 100 KiB in 100 ms.
    EXPECT_TRUE(
        window_.ProgressViews().back().Text->startsWith(QStringLiteral("70.00 Ko/100.00 Ko (100.00 Ko/s)")))
        << window_.ProgressViews().back().Text->toStdString();
}

struct TLogCase {
    const char *what;
    QString text;
    QString line;
};

void PrintTo(const TLogCase &c, std::ostream *os)
{
    *os << c.what;
}

class AddLog : public JobContextTest, public testing::WithParamInterface<TLogCase> {};

// AddLog appends the display form to the list it is given. It also sends that same form to the
// window as exactly one ShowLogLine call.
TEST_P(AddLog, StoresAndShowsTheDisplayForm)
{
    QStringList log{QStringLiteral("earlier")};
    Context().AddLog(GetParam().text, log);
    EXPECT_EQ(log, QStringList({QStringLiteral("earlier"), GetParam().line}));
    EXPECT_EQ(window_.CallsOf(QStringLiteral("ShowLogLine")), QStringList{GetParam().line});
}

// Only the first occurrence of the account root is rewritten. Followed by _share, the root and
// _share become /Disque dur en ligne; otherwise the root is removed. A later occurrence, or a root
// in other case, stays as written.
const TLogCase kLogCases[] = {
    {"the account root goes", QStringLiteral("Parcours de (/votrecompte/_share/Docs/)"),
     QStringLiteral("Parcours de (/Disque dur en ligne/Docs/)")},
    {"only the first root goes", QStringLiteral("/votrecompte/a/votrecompte/b"),
     QStringLiteral("/a/votrecompte/b")},
    {"the root's case must match", QStringLiteral("/VotreCompte/a"), QStringLiteral("/VotreCompte/a")},
    {"no root", QStringLiteral("Fichier tmp ignoré [/home/x]"),
     QStringLiteral("Fichier tmp ignoré [/home/x]")},
};

INSTANTIATE_TEST_SUITE_P(Lines, AddLog, testing::ValuesIn(kLogCases));

struct TOverwriteCase {
    TOverwriteAnswer answer;
    TOverwriteFlags flags;
    bool stop;
};

void PrintTo(const TOverwriteCase &c, std::ostream *os)
{
    *os << int(c.answer);
}

class OverwriteAnswer : public JobContextTest, public testing::WithParamInterface<TOverwriteCase> {};

// The scripted window returns the queued answer. The question reaches it once, with the
// destination path as its only argument.
TEST_P(OverwriteAnswer, SetsItsFlagOrStopsTheJob)
{
    const TOverwriteCase &c = GetParam();
    window_.QueueOverwrite(c.answer);
    EXPECT_EQ(Context().ConfirmOverwrite(QStringLiteral("/dest/a.txt")), c.answer);
    EXPECT_EQ(window_.CallsOf(QStringLiteral("ConfirmOverwrite")),
              QStringList{QStringLiteral("/dest/a.txt")});
    const TOverwriteFlags &flags = Context().Answers;
    EXPECT_EQ(flags.Yes, c.flags.Yes);
    EXPECT_EQ(flags.YesToAll, c.flags.YesToAll);
    EXPECT_EQ(flags.No, c.flags.No);
    EXPECT_EQ(flags.NoToAll, c.flags.NoToAll);
    EXPECT_EQ(Context().StopRequested(), c.stop);
}

// Each answer but Annuler sets exactly its own flag and leaves the job running. Annuler sets no
// flag and requests a stop instead.
const TOverwriteCase kOverwriteCases[] = {
    {TOverwriteAnswer::Oui, {true, false, false, false}, false},
    {TOverwriteAnswer::OuiPourTous, {false, true, false, false}, false},
    {TOverwriteAnswer::Non, {false, false, true, false}, false},
    {TOverwriteAnswer::NonPourTous, {false, false, false, true}, false},
    {TOverwriteAnswer::Annuler, {false, false, false, false}, true},
};

INSTANTIATE_TEST_SUITE_P(Answers, OverwriteAnswer, testing::ValuesIn(kOverwriteCases));

// Each queued answer goes back to the caller unchanged. AskNewPin also keeps its answer in
// NewPinText, and the window is shown the prompt text as given.
TEST_F(JobContextTest, AnsweredQuestionsPassTheAnswerOn)
{
    window_.QueuePinError(pinSkipFile);
    window_.QueueNewPin(QStringLiteral("1234"));
    EXPECT_EQ(Context().ShowPinError(), pinSkipFile);
    EXPECT_EQ(Context().AskNewPin(QStringLiteral("Mot de passe de cryptage est incorrect")),
              QStringLiteral("1234"));
    EXPECT_EQ(Context().NewPinText, QStringLiteral("1234"));
    EXPECT_EQ(window_.CallsOf(QStringLiteral("AskNewPin")),
              QStringList{QStringLiteral("Mot de passe de cryptage est incorrect")});
}

// Asked once the job is told to stop or the worker to end, a question would
// open in the window after the job: none is posted, and each gets the answer
// that stops the job.
class QuestionAfterAStop : public JobContextTest, public testing::WithParamInterface<TRequest> {};

// pinCancel, an empty PIN and Annuler are the answers that stop the job. The empty call list shows
// that none of the three questions reached the window.
TEST_P(QuestionAfterAStop, IsNotPosted)
{
    if (GetParam() == TRequest::Stop)
        control_.RequestStop();
    else
        control_.Terminate();
    EXPECT_EQ(Context().ShowPinError(), pinCancel);
    EXPECT_EQ(Context().AskNewPin(QStringLiteral("Mot de passe de cryptage est incorrect")), QString());
    EXPECT_EQ(Context().ConfirmOverwrite(QStringLiteral("/dest/a.txt")), TOverwriteAnswer::Annuler);
    EXPECT_EQ(window_.Calls(), QStringList());
    EXPECT_TRUE(Context().StopRequested() || Context().Terminated());
}

INSTANTIATE_TEST_SUITE_P(Requests, QuestionAfterAStop, testing::Values(TRequest::Stop, TRequest::Terminate));

// DateFilter reads the board at each call, so a Publish made after the context exists is seen by
// the next call. The custom range 100 to 200 keeps both ends and nothing past 200.
TEST_F(JobContextTest, TheDateFilterIsReadAfreshAtEachCall)
{
    EXPECT_FALSE(Context().DateFilter().Active());
    filter_.Publish(TDateFilter{filterCustomRange, 100, 200});
    const TDateFilter filter = Context().DateFilter();
    EXPECT_TRUE(filter.Keeps(100));
    EXPECT_TRUE(filter.Keeps(200));
    EXPECT_FALSE(filter.Keeps(200.5));
    filter_.Publish(TDateFilter{filterNone, 100, 200});
    EXPECT_TRUE(Context().DateFilter().Keeps(300)) << "no filter keeps every version";
}

} // namespace
} // namespace talvo
