// Stopping: a stop request ends the running job at its next step and stays
// visible to the completion step; Terminate ends the worker, even while a
// question waits for its answer. An extraction is cancelled only by Terminate.

#include "worker_fixture.h"

#include "datamodule/datas.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

using testing_support::TWorkerTest;

// Gives the path of a file in the test's local folder as a QString.
class WorkerStop : public TWorkerTest {
protected:
    QString Local(const char *name) const { return QString::fromStdString((local_->Path() / name).string()); }
};

// The two ways a test ends a job: a stop request or Terminate.
enum class TEnd { Stop, Terminate };

std::string EndName(const testing::TestParamInfo<TEnd> &info)
{
    return info.param == TEnd::Stop ? "Stop" : "Terminate";
}

class DuringExtraction : public WorkerStop, public testing::WithParamInterface<TEnd> {};

// The first progress event of the unzip either requests a stop or terminates the worker. After a
// stop, UnzipOneFile still finishes with arOk and writes beta.bin, and the job sees the stop only
// afterwards. After Terminate, UnzipOneFile returns arCancelled before beta.bin is written.
TEST_P(DuringExtraction, OnlyTerminateCancelsIt)
{
    const TEnd end = GetParam();
    std::filesystem::create_directory(local_->Path() / "out");
    // Keeps this start value unless the job's UnzipOneFile call returns.
    int unzipped = 1;
    bool stopSeenAfter = false;
    window_.OnProgress = [&](const TProgressView &) {
        // Runs on every progress event, so the request is repeated after the first one.
        end == TEnd::Stop ? worker_->RequestStop() : worker_->Terminate();
    };
    // The table's second slot is the job that Post(jobRestore) runs below.
    StartWorker(TJobTable{{},
                          [&](TJobContext &context, const QString &) {
                              unzipped = TDatas::UnzipOneFile(
                                  QStringLiteral(TALVO_TESTDATA_DIR "/zip/7zz_deflate.zip"),
                                  Local("out/alpha.txt"), context.ZipProgressEvent(), {});
                              stopSeenAfter = context.StopRequested();
                              return 0;
                          },
                          {}});
    ASSERT_TRUE(NextCompletion());
    Post(jobRestore);
    if (end == TEnd::Stop) {
        ASSERT_TRUE(NextCompletion());
        EXPECT_EQ(unzipped, arOk);
        EXPECT_TRUE(std::filesystem::exists(local_->Path() / "out" / "beta.bin"));
        EXPECT_TRUE(stopSeenAfter) << "the walk sees the stop at its next step";
        EXPECT_TRUE(window_.JobsDone().back().Stopped);
        ASSERT_TRUE(StopWorker());
        return;
    }
    // After Terminate, no completion is awaited; the test waits for the thread's end instead.
    ASSERT_TRUE(WorkerEnds());
    EXPECT_EQ(unzipped, arCancelled);
    EXPECT_FALSE(std::filesystem::exists(local_->Path() / "out" / "beta.bin"));
}

INSTANTIATE_TEST_SUITE_P(Ends, DuringExtraction, testing::Values(TEnd::Stop, TEnd::Terminate), EndName);

// The three completions are, in order, the startup's jobGetCurrentDir, the restore that requested
// and then cleared its own stop, and a jobChangeDir to "." that must start with no stop state.
TEST_F(WorkerStop, AStopClearedByTheJobStillEndsItAsStopped)
{
    StartWorker(TJobTable{{},
                          [&](TJobContext &context, const QString &) {
                              context.RequestStop(); // as the progress window's "Annuler" would
                              context.ClearStop();   // as the restore's end does
                              return 0;
                          },
                          {}});
    ASSERT_TRUE(NextCompletion());
    Post(jobRestore);
    ASSERT_TRUE(NextCompletion());
    Post(jobChangeDir, QStringLiteral("."));
    ASSERT_TRUE(NextCompletion());
    ASSERT_TRUE(StopWorker());

    const auto done = window_.JobsDone();
    ASSERT_EQ(done.size(), 3u);
    EXPECT_FALSE(done[0].Stopped);
    EXPECT_TRUE(done[1].Stopped);
    // The stop message is the catalogue's French text, not an empty one.
    EXPECT_EQ(done[1].StopMessage, QStringLiteral("Arrêt demandé par l'utilisateur !"));
    EXPECT_FALSE(done[2].Stopped) << "the next job starts afresh";
    EXPECT_TRUE(done[2].StopMessage.isEmpty());
}

// Each question, left unanswered, is ended by a stop request or Terminate with
// the answer that gives the file or the job up.
struct TQuestionCase {
    const char *name;
    const char *call;
    // Asks the question from within the job and turns its answer into text, so that it can be
    // compared with interrupted.
    std::function<QString(TJobContext &)> ask;
    QString interrupted;
};

// The answer expected once a question is interrupted: Annuler for an overwrite, pinCancel for a
// PIN error, and an empty text for a new PIN.
const TQuestionCase kQuestions[] = {
    {"Overwrite", "ConfirmOverwrite",
     [](TJobContext &c) {
         return c.ConfirmOverwrite(QStringLiteral("/dest/a.txt")) == TOverwriteAnswer::Annuler
                    ? QStringLiteral("Annuler")
                    : QStringLiteral("other");
     },
     QStringLiteral("Annuler")},
    {"PinError", "ShowPinError", [](TJobContext &c) { return QString::number(c.ShowPinError()); },
     QString::number(pinCancel)},
    {"NewPin", "AskNewPin", [](TJobContext &c) { return c.AskNewPin(QStringLiteral("prompt")); }, QString()},
};

void PrintTo(const TQuestionCase &question, std::ostream *os)
{
    *os << question.name;
}

// Combining three questions with two ends gives six tests.
class UnansweredQuestion : public WorkerStop,
                           public testing::WithParamInterface<std::tuple<TQuestionCase, TEnd>> {};

TEST_P(UnansweredQuestion, EndsOnAStopOrTerminate)
{
    const auto &[question, end] = GetParam();
    QString answer = QStringLiteral("never asked");
    StartWorker(TJobTable{{},
                          [&](TJobContext &context, const QString &) {
                              answer = question.ask(context);
                              return 0;
                          },
                          {}});
    ASSERT_TRUE(NextCompletion());
    Post(jobRestore);
    // Waits until the window has been asked, so that the stop or Terminate arrives while the
    // question is still waiting.
    ASSERT_TRUE(window_.WaitForCalls(QString::fromLatin1(question.call)));
    if (end == TEnd::Stop) {
        worker_->RequestStop();
        ASSERT_TRUE(NextCompletion());
        EXPECT_TRUE(window_.JobsDone().back().Stopped);
        ASSERT_TRUE(StopWorker());
    } else {
        ASSERT_TRUE(StopWorker());
        // After Terminate, the only completion is the one from the startup's jobGetCurrentDir.
        EXPECT_EQ(window_.JobsDone().size(), 1u) << "no completion step after Terminate";
    }
    // answer is set by the job only once the question returns, so "never asked" here means the
    // question never returned.
    EXPECT_EQ(answer, question.interrupted);
}

INSTANTIATE_TEST_SUITE_P(Questions, UnansweredQuestion,
                         testing::Combine(testing::ValuesIn(kQuestions),
                                          testing::Values(TEnd::Stop, TEnd::Terminate)),
                         [](const testing::TestParamInfo<std::tuple<TQuestionCase, TEnd>> &info) {
                             // Names each test after its question and its end, for example
                             // "PinErrorTerminate".
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == TEnd::Stop ? "Stop" : "Terminate");
                         });

} // namespace
} // namespace talvo
