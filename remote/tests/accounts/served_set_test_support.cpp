/*
 * Loads a named account set from the test data folder, serves it through the test servers, looks
 * up its scenarios and expected files by name, and runs a scenario's restore through the worker
 * runner. Serve must succeed before Run, which dereferences servers_. The lookups report a missing
 * name as a non-fatal failure and return a default value, so the test carries on.
 */
#include "served_set_test_support.h"

#include "account_server.h"
#include "local_tree.h"
#include "qstring_printer.h"
#include "test_servers.h"

#include "restore/restore_job.h"

#include <QCryptographicHash>

namespace talvo::testing_support {

namespace {

// Built from TALVO_TESTDATA_DIR, which is given at compile time; each set is a subfolder holding
// "manifest.json".
const std::filesystem::path kAccounts = std::filesystem::path(TALVO_TESTDATA_DIR) / "accounts";

} // namespace

// ASSERT and GTEST_SKIP only return from this void helper, so the calling test must not use
// servers_ after a skip or failure.
void TServedSetTest::Serve(const char *set)
{
    servers_ = TestServers();
    if (!servers_)
        GTEST_SKIP() << "needs root: the test peers create an account and a chroot";
    // The manifest's paths are resolved against the accounts folder, not the set's own folder.
    set_ = LoadAccountSet(kAccounts / set / "manifest.json", kAccounts);
    // Both calls report success as an empty string; anything else is the reason shown by the
    // failed assertion.
    ASSERT_EQ(set_.loadError, QString());
    ASSERT_EQ(ServeAccountSet(*servers_, set_), QString());
}

// Linear search returning the first scenario with that name.
TScenario TServedSetTest::Scenario(const char *name) const
{
    for (const auto &scenario : set_.scenarios)
        if (scenario.name == QLatin1String(name))
            return scenario;
    ADD_FAILURE() << "no scenario " << name;
    return {};
}

// An unknown scenario has already failed inside Scenario and gives an empty file list, so this
// then adds a second failure for the path.
TExpectedFile TServedSetTest::ExpectedFile(const char *scenario, const char *path) const
{
    for (const auto &file : Scenario(scenario).expected.files)
        if (file.path == QString::fromUtf8(path))
            return file;
    ADD_FAILURE() << "no file " << path << " in " << scenario;
    return {};
}

// The selection restore is the job the worker runs; places_ is shared by every run of the same
// test.
TScenarioOutcome TServedSetTest::Run(const TScenario &scenario, TRunHooks hooks)
{
    return WorkerRunner(RestoreSelection, std::move(hooks))(*servers_, scenario, places_);
}

// Example: "abc" gives size 3 and the 64-character lowercase hex SHA-256 of those three bytes.
TExpectedFile ExpectedContent(const QString &path, const std::string &content)
{
    const QByteArray bytes = QByteArray::fromStdString(content);
    return {path, std::int64_t(content.size()),
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()), std::nullopt};
}

} // namespace talvo::testing_support
