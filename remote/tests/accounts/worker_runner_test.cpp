// The runner drives the real worker: it reaches the scenario's folder, hands the
// named entries of the listing and the destination to the restore job, and
// reports the job's result, the error box and the wrong-PIN dialogs. The restore
// job here only records what it was given and asks what a scenario tells it to.

#include "worker_runner.h"

#include "account_server.h"
#include "qstring_printer.h"
#include "test_servers.h"

#include <gtest/gtest.h>

namespace talvo::testing_support {
namespace {

namespace fs = std::filesystem;

// The account fixtures root; `SetUp` loads the "sample" manifest from it.
const fs::path kAccounts = fs::path(TALVO_TESTDATA_DIR) / "accounts";

class RunnerOnWorker : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A null result means the peers cannot be set up, and the whole test is skipped rather
        // than failed.
        servers_ = TestServers();
        if (!servers_)
            GTEST_SKIP() << "needs root: the test peers create an account and a chroot";
        // ServeAccountSet reports a failure as text; an empty string means the account set is
        // being served.
        ASSERT_EQ(ServeAccountSet(*servers_, LoadAccountSet(kAccounts / "sample" / "manifest.json", kAccounts)),
                  QString());
        scenario_.pin = QStringLiteral("Cle-Fausse-0000");
        scenario_.remoteDir = QStringLiteral("/votrecompte/_backup");
        // The two entries that must be found in the listing of `remoteDir`; the test checks that
        // the job receives them in this order.
        scenario_.select = {{false, QStringLiteral("DATET40E656A000F2B9D6-config.cfg.bkp")},
                            {false, QStringLiteral("DATET40E64B6000F2B9D6-config.cfg.bkp")}};
        // The wrong-PIN dialog setup: the first test expects ShowPinError to answer 1 and
        // AskNewPin to return the string given here.
        scenario_.pinDialog = {true, 1, QStringLiteral("Cle-Secrete-4821")};
    }

    TScenarioOutcome Run(TJobFunction restore)
    {
        // A fresh runner per call, so each test runs the worker once with its own job.
        return WorkerRunner(std::move(restore))(*servers_, scenario_, places_);
    }

    const TTestServers *servers_ = nullptr;
    TScenario scenario_;
    TScenarioPlaces places_;
};

TEST_F(RunnerOnWorker, RestoreJobGetsTheSelectionAndTheScenarioPlaces)
{
    QStringList names;
    QString arg, pin, referents, folder, newPin;
    int pinAnswer = -1;
    // The job only records what the runner gave it, then calls both dialogs once so the outcome's
    // dialog count and error box can be checked.
    const TScenarioOutcome outcome = Run([&](TJobContext &context, const QString &destination) {
        for (const auto &entry : context.Selection)
            names << QString::fromStdString(entry.Name);
        arg = destination;
        pin = context.Places.Pin;
        referents = context.Places.ReferentsFolder;
        context.Tool.GetCurrentDir(folder);
        pinAnswer = context.ShowPinError();
        newPin = context.AskNewPin(QStringLiteral("prompt"));
        // Setting this while returning 0 is what makes `errorBoxShown` true below.
        context.RestoreHadErrors = true;
        return 0;
    });
    EXPECT_EQ(outcome.runError, QString());
    EXPECT_EQ(outcome.jobResult, 0);
    EXPECT_EQ(names, QStringList({scenario_.select[0].name, scenario_.select[1].name}));
    EXPECT_EQ(arg, QString::fromStdString(places_.Destination().string()));
    EXPECT_EQ(pin, QStringLiteral("Cle-Fausse-0000"));
    // The referents folder is handed over with a trailing slash.
    EXPECT_EQ(referents, QString::fromStdString(places_.Referents().string()) + u'/');
    EXPECT_EQ(folder, QStringLiteral("/votrecompte/_backup"));
    EXPECT_EQ(pinAnswer, 1);
    EXPECT_EQ(newPin, QStringLiteral("Cle-Secrete-4821"));
    EXPECT_EQ(outcome.pinDialogsShown, 1);
    EXPECT_TRUE(outcome.errorBoxShown);
}

TEST_F(RunnerOnWorker, FailedJobResultIsReportedWithoutErrorBox)
{
    // A nonzero result with `RestoreHadErrors` left unset: the result comes back unchanged with no
    // error box and no dialog.
    const TScenarioOutcome outcome = Run([](TJobContext &, const QString &) { return 9; });
    EXPECT_EQ(outcome.runError, QString());
    EXPECT_EQ(outcome.jobResult, 9);
    EXPECT_FALSE(outcome.errorBoxShown);
    EXPECT_EQ(outcome.pinDialogsShown, 0);
}

TEST_F(RunnerOnWorker, EntryMissingFromTheListingIsNamed)
{
    // Appended after the two present entries; it is reported by name together with the folder.
    scenario_.select.push_back({true, QStringLiteral("absent")});
    bool ran = false;
    const TScenarioOutcome outcome = Run([&](TJobContext &, const QString &) {
        ran = true;
        return 0;
    });
    // A missing entry stops the run before the job is called.
    EXPECT_FALSE(ran);
    EXPECT_EQ(outcome.runError, QStringLiteral("absent is not in the listing of /votrecompte/_backup"));
}

TEST_F(RunnerOnWorker, FolderThatCannotBeEnteredIsNamed)
{
    // The worker cannot enter this folder, and `runError` names it.
    scenario_.remoteDir = QStringLiteral("/votrecompte/absent");
    const TScenarioOutcome outcome = Run([](TJobContext &, const QString &) { return 0; });
    EXPECT_EQ(outcome.runError, QStringLiteral("cannot change to /votrecompte/absent"));
}

} // namespace
} // namespace talvo::testing_support
