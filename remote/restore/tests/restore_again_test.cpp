// A restore run again after the session was connected anew, into the
// destination the first one filled, as a user restores twice in a row.

#include "restore_fixture.h"

#include "qstring_printer.h"

#include <QDir>

#include <future>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace talvo::testing_support {
namespace {

const QStringList kFolder{QStringLiteral("w")};
const std::string kUserCopy = "the user's copy";

class TRestoreAgainTest : public TRestoreJobTest {
protected:
    static std::string Name(int index) { return "v" + std::to_string(index) + ".bin"; }
    static std::string Plain(int index) { return PatternBytes(200 * 1024, unsigned(index + 1)); }

    // Enough sealed versions in "w" for the walk to fetch some ahead.
    void PutVersions()
    {
        PutFolder(folder_ + "/w");
        for (int index = 0; index < 3; ++index)
            PutSealed(folder_ + "/w/DATET40E656CB02F684BE-" + Name(index) + ".bkp", Plain(index));
    }

    // The job on a thread of its own: one still running after the bound
    // fails the test and is stopped, instead of hanging it.
    int RestoreWithinBound(const QStringList &names)
    {
        auto result = std::async(std::launch::async, [&] { return Restore(folder_, names); });
        if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            ADD_FAILURE() << "the restore still runs; the window saw:\n"
                          << window_.Calls().join(u'\n').toStdString();
            control_.RequestStop();
        }
        return result.get();
    }

    // What the overwrite question names.
    QString Target(int index) const
    {
        return Dest() + QStringLiteral("/w/") + QString::fromStdString(Name(index));
    }

    // The user changed every restored copy since.
    void ChangeTheCopies() const
    {
        for (int index = 0; index < 3; ++index)
            WriteLocal("w/" + Name(index), kUserCopy);
    }

    bool TempFolderEmpty() const
    {
        return QDir(LocalPath("temp")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(TRestoreAgainTest, TheSecondRestoreAsksAboutWhatTheFirstRestored)
{
    PutVersions();
    Connect();
    ASSERT_EQ(RestoreWithinBound(kFolder), 0);
    ASSERT_TRUE(window_.CallsOf(QStringLiteral("ConfirmOverwrite")).isEmpty());
    ChangeTheCopies();

    Connect();
    window_.QueueOverwrite(TOverwriteAnswer::OuiPourTous);
    EXPECT_EQ(RestoreWithinBound(kFolder), 0);
    EXPECT_EQ(window_.CallsOf(QStringLiteral("ConfirmOverwrite")), QStringList{Target(0)});
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(ReadLocal("w/" + Name(index)), Plain(index)) << Name(index);
    EXPECT_TRUE(TempFolderEmpty());
}

// The window's answers come from a queue: a question the test left out
// fails the test, naming it, and the job ends as stopped instead of waiting
// for an answer that cannot come.
TEST_F(TRestoreAgainTest, AQuestionWithNoAnswerQueuedFailsTheTestInsteadOfHanging)
{
    PutVersions();
    Connect();
    ASSERT_EQ(RestoreWithinBound(kFolder), 0);
    ChangeTheCopies();
    Connect();
    const std::string failure =
        "ConfirmOverwrite: " + Target(0).toStdString() + ": asked with no answer queued";
    int result = -1;
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(result = RestoreWithinBound(kFolder), failure);
    EXPECT_EQ(result, 0) << "a stop ends the job as stopped, not failed";
    EXPECT_TRUE(control_.StopSeen());
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(ReadLocal("w/" + Name(index)), kUserCopy) << Name(index);
    EXPECT_TRUE(TempFolderEmpty());
}

} // namespace
} // namespace talvo::testing_support
