// The check must see each kind of fault a restore can make: a small scenario, a
// tree that satisfies it, and one fault per row.

#include "scenario_check.h"

#include "qstring_printer.h"
#include "test_servers.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>

namespace talvo::testing_support {
namespace {

namespace fs = std::filesystem;

// A fixed modification time; one second later formats as 2025-05-06T07:08:09Z.
constexpr std::int64_t kMtime = 1746515288;
// The SHA-256 of "abc", the content the small scenario expects.
const QString kAbcSha = QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

// Creates missing parents, writes the content, then sets both access and modification time to
// mtime.
void Write(const fs::path &path, const std::string &content, std::int64_t mtime = kMtime)
{
    fs::create_directories(path.parent_path());
    WriteWholeFile(path, content);
    const timespec times[2] = {{mtime, 0}, {mtime, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

TScenario SmallScenario()
{
    TScenario scenario;
    scenario.name = QStringLiteral("small");
    auto &expected = scenario.expected;
    // Fields are path, size, SHA-256 and modification time.
    expected.files = {{QStringLiteral("Mes Documents/x.txt"), 3, kAbcSha, kMtime}};
    expected.dirs = {QStringLiteral("Mes Documents"), QStringLiteral("Mes Documents/Vide")};
    expected.exactTree = true;
    expected.mustNotExist = {QStringLiteral("Mes Documents/dir.case")};
    // The referent has no time to check, only size and content. Its folder name holds brackets.
    expected.referentsAfter = {{QStringLiteral("t[b]/d/r.db"), 3, kAbcSha, std::nullopt}};
    expected.nothingOutside = true;
    expected.refusedNamesAnywhere = {QStringLiteral("evasion.txt")};
    return scenario;
}

// What a sound restore of SmallScenario leaves.
void SoundTree(const TScenarioPlaces &places)
{
    Write(places.Destination() / "Mes Documents" / "x.txt", "abc");
    fs::create_directories(places.Destination() / "Mes Documents" / "Vide");
    Write(places.Referents() / "t[b]" / "d" / "r.db", "abc");
    Write(places.Temp() / "dir.case", "/votrecompte/x;C:\\x");
    Write(places.Program() / "LastRestore.log", "log");
}

// make breaks the sound tree or the outcome. reported is text that at least one difference line
// must contain.
struct TFaultCase {
    const char *fault;
    std::function<void(const TScenarioPlaces &, TScenarioOutcome &)> make;
    const char *reported;
};

void PrintTo(const TFaultCase &fault, std::ostream *os)
{
    *os << fault.fault;
}

class ScenarioCheck : public ::testing::TestWithParam<TFaultCase> {};

TEST(ScenarioCheckSound, SoundTreePasses)
{
    const TScenarioPlaces places;
    SoundTree(places);
    EXPECT_EQ(CheckScenario(SmallScenario(), places, {}), QStringList());
}

// Where a manifest gives no size, the content alone decides.
TEST(ScenarioCheckSound, FileWithoutSizeIsCheckedByItsContent)
{
    const TScenarioPlaces places;
    TScenario scenario;
    // No size and no time, so only the hash can tell the contents apart.
    scenario.expected.files = {{QStringLiteral("x.txt"), std::nullopt, kAbcSha, std::nullopt}};
    Write(places.Destination() / "x.txt", "abc");
    EXPECT_EQ(CheckScenario(scenario, places, {}), QStringList());
    // Four bytes would fail a size check, but with no size given the result is a single sha256
    // line.
    Write(places.Destination() / "x.txt", "abcd");
    const QStringList differences = CheckScenario(scenario, places, {});
    ASSERT_EQ(differences.size(), 1);
    EXPECT_TRUE(differences.front().startsWith(QStringLiteral("file x.txt: sha256 "))) << differences.front().toStdString();
}

TEST_P(ScenarioCheck, FaultIsNamed)
{
    const TScenarioPlaces places;
    SoundTree(places);
    TScenarioOutcome outcome;
    GetParam().make(places, outcome);
    const QStringList differences = CheckScenario(SmallScenario(), places, outcome);
    const QString reported = QString::fromUtf8(GetParam().reported);
    // Other differences may appear too; the row only needs its own fault named.
    EXPECT_TRUE(std::any_of(differences.begin(), differences.end(),
                            [&](const QString &line) { return line.contains(reported); }))
        << "reported:\n" << differences.join(u'\n').toStdString();
}

const fs::path kFile = fs::path("Mes Documents") / "x.txt";

// "truncated" writes two bytes, so the size line appears and the hash is not compared. "date kept"
// keeps the content and moves the time by one second.
INSTANTIATE_TEST_SUITE_P(
    Faults, ScenarioCheck,
    ::testing::Values(
        TFaultCase{"job failed", [](auto &, auto &o) { o.jobResult = 9; }, "job result 9, expected 0"},
        TFaultCase{"not run", [](auto &, auto &o) { o.runError = QStringLiteral("no connection"); },
                   "not run: no connection"},
        TFaultCase{"error box", [](auto &, auto &o) { o.errorBoxShown = true; }, "error box shown, expected not"},
        TFaultCase{"PIN dialog", [](auto &, auto &o) { o.pinDialogsShown = 2; }, "wrong-PIN dialog shown 2 times"},
        TFaultCase{"file missing", [](auto &p, auto &) { fs::remove(p.Destination() / kFile); },
                   "file Mes Documents/x.txt: missing"},
        TFaultCase{"truncated", [](auto &p, auto &) { Write(p.Destination() / kFile, "ab"); }, "size 2, expected 3"},
        TFaultCase{"other bytes", [](auto &p, auto &) { Write(p.Destination() / kFile, "abd"); }, "sha256"},
        TFaultCase{"date kept from the server",
                   [](auto &p, auto &) { Write(p.Destination() / kFile, "abc", kMtime + 1); },
                   "modified 1746515289 (2025-05-06T07:08:09Z), expected 1746515288"},
        TFaultCase{"folder as file",
                   [](auto &p, auto &) {
                       // The folder is removed and an empty file of the same name takes its place.
                       // It exists but is not a folder, so it is reported missing.
                       fs::remove(p.Destination() / "Mes Documents" / "Vide");
                       Write(p.Destination() / "Mes Documents" / "Vide", "");
                   },
                   "folder Mes Documents/Vide: missing"},
        TFaultCase{"extra file", [](auto &p, auto &) { Write(p.Destination() / "x.txt.delta", "d"); },
                   "destination entry x.txt.delta: unexpected"},
        TFaultCase{"folder name in the remote case",
                   [](auto &p, auto &) { fs::create_directories(p.Destination() / "mes documents"); },
                   "destination entry mes documents: unexpected"},
        TFaultCase{"dir.case written",
                   [](auto &p, auto &) { Write(p.Destination() / "Mes Documents" / "dir.case", ""); },
                   "Mes Documents/dir.case: exists, must not"},
        TFaultCase{"referent missing", [](auto &p, auto &) { fs::remove_all(p.Referents() / "t[b]"); },
                   "referent t[b]/d/r.db: missing"},
        TFaultCase{"extra referent", [](auto &p, auto &) { Write(p.Referents() / "t[b]" / "other.db", ""); },
                   "referents entry t[b]/other.db: unexpected"},
        TFaultCase{"written beside the destination", [](auto &p, auto &) { Write(p.Box() / "x.txt", ""); },
                   "outside the destination: outside/above/box/x.txt"},
        TFaultCase{"written two levels up", [](auto &p, auto &) { Write(p.Outside() / "above" / "y", ""); },
                   "outside the destination: outside/above/y"},
        TFaultCase{"refused name in the temp folder",
                   [](auto &p, auto &) { Write(p.Temp() / "evasion.txt", ""); },
                   "refused name written: work/temp/evasion.txt"}),
    [](const auto &info) {
        // Every non-alphanumeric character becomes '_', e.g. "job failed" becomes "job_failed",
        // because test names allow only letters, digits and underscores.
        std::string name = info.param.fault;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

} // namespace
} // namespace talvo::testing_support
