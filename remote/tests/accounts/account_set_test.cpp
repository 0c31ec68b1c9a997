// Reading the account sets: the repository's sets, a folder named by
// TALVO_ACCOUNTS_DIR, and manifests that cannot be used.

#include "account_set.h"

#include "qstring_printer.h"
#include "test_servers.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

namespace talvo::testing_support {
namespace {

namespace fs = std::filesystem;

const fs::path kAccounts = fs::path(TALVO_TESTDATA_DIR) / "accounts";

// Returns the first scenario with that name across all sets, or null if none matches. The pointer
// is valid only while sets lives.
const TScenario *Find(const std::vector<TAccountSet> &sets, const QString &name)
{
    for (const auto &set : sets)
        for (const auto &scenario : set.scenarios)
            if (scenario.name == name)
                return &scenario;
    return nullptr;
}

TEST(AccountSets, RepositorySetsLoadWhole)
{
    const auto sets = LoadAccountSets({kAccounts});
    // Each set must load without error, hold scenarios and have a votrecompte folder in its store.
    // Because folder is the store, this also checks sets that point at a shared store through
    // "store".
    ASSERT_GE(sets.size(), 2u);
    for (const auto &set : sets) {
        EXPECT_EQ(set.loadError, QString()) << set.name.toStdString();
        EXPECT_FALSE(set.scenarios.empty()) << set.name.toStdString();
        EXPECT_TRUE(fs::is_directory(set.folder / "votrecompte")) << set.name.toStdString();
    }
    const auto sample = std::find_if(sets.begin(), sets.end(),
                                     [](const auto &set) { return set.name == QLatin1String("accounts/sample"); });
    ASSERT_NE(sample, sets.end());
    EXPECT_EQ(sample->scenarios.size(), 7u);
    EXPECT_EQ(sample->remoteFiles.size(), 59u);
}

TEST(AccountSets, ScenarioFieldsAreRead)
{
    const auto sets = LoadAccountSets({kAccounts});
    const TScenario *wrongPin = Find(sets, QStringLiteral("wrong_pin_then_right"));
    ASSERT_NE(wrongPin, nullptr);
    // The scenario starts with the account's wrong PIN in the settings and answers the dialog with
    // 1, the new-PIN answer, giving the right PIN as the new one.
    EXPECT_EQ(wrongPin->pin, QStringLiteral("Cle-Fausse-0000"));
    EXPECT_TRUE(wrongPin->pinDialog.expected);
    EXPECT_EQ(wrongPin->pinDialog.modalResult, 1);
    EXPECT_EQ(wrongPin->pinDialog.newPin, QStringLiteral("Cle-Secrete-4821"));
    ASSERT_EQ(wrongPin->select.size(), 2u);
    EXPECT_FALSE(wrongPin->select[0].folder);
    EXPECT_EQ(wrongPin->select[1].name, QStringLiteral("DATET40E658B000000000-budget 2025.xls.ZIP"));

    const TScenario *hostile = Find(sets, QStringLiteral("hostile_versions"));
    ASSERT_NE(hostile, nullptr);
    EXPECT_TRUE(hostile->expected.nothingOutside);
    EXPECT_TRUE(hostile->expected.errorBox);
    EXPECT_TRUE(hostile->expected.refusedNamesAnywhere.contains(QStringLiteral("evasion4")));
    ASSERT_EQ(hostile->expected.files.size(), 1u);
    // mtimeUtc is optional, and comparing it with a number passes only when it is set and equal.
    EXPECT_EQ(hostile->expected.files[0].mtimeUtc, 1746515288);
}

// The set's PIN is the account's right one, whatever PIN its first scenario
// puts in the settings (the sample's first one is wrong on purpose).
TEST(AccountSets, ThePinIsTheAccountsRightOne)
{
    const auto sets = LoadAccountSets({kAccounts});
    const auto sample = std::find_if(sets.begin(), sets.end(), [](const auto &set) {
        return set.name == QLatin1String("accounts/sample");
    });
    ASSERT_NE(sample, sets.end());
    EXPECT_EQ(sample->pin, QStringLiteral("Cle-Secrete-4821"));
    ASSERT_FALSE(sample->scenarios.empty());
    EXPECT_EQ(sample->scenarios.front().pin, QStringLiteral("Cle-Fausse-0000"));
}

void WriteManifest(const fs::path &folder, const std::string &text)
{
    fs::create_directories(folder);
    WriteWholeFile(folder / "manifest.json", text);
}

TEST(AccountSets, ExtraFolderOfTheEnvironmentIsSearchedBelow)
{
    QTemporaryDir extra;
    const fs::path root = extra.path().toStdString();
    // The manifest sits two folders below the root, which shows that the walk searches below the
    // root. It uses "wrong" for the settings PIN, answer 5 for the dialog, and a custom date
    // filter.
    WriteManifest(root / "deep" / "set",
                  R"({"account": {"pin": "p", "wrong_pin": "w"}, "scenarios": [{"name": "one",
                      "pin_in_settings": "wrong", "pin_dialog": {"expected": true, "modal_result": 5},
                      "remote_dir": "/votrecompte", "select": [{"kind": "folder", "name": "x"}],
                      "filter": {"kind": 4, "from_date": "2025-01-01", "to_date": "2025-01-02"},
                      "expected": {"job_result": 0, "error_box": true}}]})");
    ::setenv("TALVO_ACCOUNTS_DIR", extra.path().toUtf8().constData(), 1);
    const auto roots = AccountRoots(kAccounts);
    ::unsetenv("TALVO_ACCOUNTS_DIR");
    ASSERT_EQ(roots.size(), 2u);

    // Only the extra root is loaded, so the repository's own sets cannot change the count of one.
    const auto sets = LoadAccountSets({roots[1]});
    ASSERT_EQ(sets.size(), 1u);
    // The name starts with the temporary folder's own name, since it is taken relative to that
    // folder's parent.
    EXPECT_EQ(sets[0].name, QStringLiteral("%1/deep/set").arg(QFileInfo(extra.path()).fileName()));
    ASSERT_EQ(sets[0].scenarios.size(), 1u);
    const TScenario &scenario = sets[0].scenarios[0];
    // "wrong" in pin_in_settings resolves to the account's wrong_pin, here "w".
    EXPECT_EQ(scenario.pin, QStringLiteral("w"));
    EXPECT_EQ(scenario.pinDialog.modalResult, 5);
    EXPECT_EQ(scenario.filter.kind, 4);
    EXPECT_EQ(scenario.filter.from, 45658.0); // 2025-01-01 as a day count
    EXPECT_EQ(scenario.filter.to, 45659.0);
    EXPECT_TRUE(scenario.select[0].folder);
}

TEST(AccountSets, UnusableManifestsAreNamed)
{
    struct TCase {
        const char *text;
        const char *error;
    };
    // Each text fails in a different reader: the JSON parse, the required scenarios list, the
    // right-PIN lookup in an account with no pin, the selection kind, and the filter date. The
    // third stops at Pin before pin_dialog is needed, because pin_in_settings is read first.
    const TCase cases[] = {
        {"not json", "not a JSON object"},
        {R"({"account": {}})", "missing \"scenarios\""},
        {R"({"account": {}, "scenarios": [{"name": "a", "pin_in_settings": "right"}]})", "missing \"pin\""},
        {R"({"account": {"pin": "p"}, "scenarios": [{"name": "a", "pin_in_settings": "right",
            "pin_dialog": {"expected": false}, "remote_dir": "/", "select": [{"kind": "file", "name": "x"}]}]})",
         "unknown selection kind \"file\""},
        {R"({"account": {"pin": "p"}, "scenarios": [{"name": "a", "pin_in_settings": "right",
            "pin_dialog": {"expected": false}, "remote_dir": "/", "select": [],
            "filter": {"kind": 4, "from_date": "1 May", "to_date": "2025-01-01"}}]})",
         "bad filter date \"1 May\""},
    };
    for (const auto &[text, error] : cases) {
        QTemporaryDir folder;
        const fs::path root = folder.path().toStdString();
        WriteManifest(root, text);
        // The folder is its own root, so only the load error and the empty scenario list matter
        // here.
        const TAccountSet set = LoadAccountSet(root / "manifest.json", root);
        // The check uses contains rather than equality, because a message may carry more text,
        // such as the parser's explanation after "not a JSON object".
        EXPECT_TRUE(set.loadError.contains(QString::fromUtf8(error))) << text << " gave " << set.loadError.toStdString();
        EXPECT_TRUE(set.scenarios.empty()) << text;
    }
}

} // namespace
} // namespace talvo::testing_support
