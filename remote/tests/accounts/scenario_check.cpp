/*
 * Compares what a restore left with a scenario and returns one line per difference. A run error
 * short-circuits as the only line. Otherwise the window result, destination, referents, optional
 * outside check and refused names are checked in that order, each helper appending to the same
 * list. All file facts come from local_tree, which does not follow links.
 */
#include "scenario_check.h"

#include "local_tree.h"

#include <QDateTime>
#include <QSet>

namespace talvo::testing_support {

namespace fs = std::filesystem;

namespace {

// Seconds plus their UTC ISO form, e.g. 1746515289 gives "1746515289 (2025-05-06T07:08:09Z)".
QString Instant(std::int64_t seconds)
{
    return QStringLiteral("%1 (%2)").arg(seconds).arg(
        QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate));
}

QString Yes(bool value)
{
    return value ? QStringLiteral("shown") : QStringLiteral("not shown");
}

// `what` names the folder in the lines ("file", "referent").
void CheckFile(const fs::path &folder, const TExpectedFile &file, const QString &what, QStringList &out)
{
    // A folder, link or other non-regular entry at the path also reports as missing.
    const auto entry = EntryAt(folder, file.path);
    if (!entry || entry->kind != TEntryKind::File) {
        out << QStringLiteral("%1 %2: missing").arg(what, file.path);
        return;
    }
    // Size is compared first and the hash only when size matches or no size is given, so a
    // truncated file gets a size line, not a sha256 line. The modification time is checked on its
    // own.
    if (file.size && entry->size != *file.size)
        out << QStringLiteral("%1 %2: size %3, expected %4").arg(what, file.path).arg(entry->size).arg(*file.size);
    else if (const QString sha = FileSha256(Below(folder, file.path)); sha != file.sha256)
        out << QStringLiteral("%1 %2: sha256 %3, expected %4").arg(what, file.path, sha, file.sha256);
    if (file.mtimeUtc && entry->mtime != *file.mtimeUtc)
        out << QStringLiteral("%1 %2: modified %3, expected %4")
                   .arg(what, file.path, Instant(entry->mtime), Instant(*file.mtimeUtc));
}

// The listed paths and every folder above them.
QSet<QString> Allowed(const std::vector<TExpectedFile> &files, const QStringList &dirs)
{
    // Listed dirs are added as they are, without their parents. Each file path adds itself and
    // every ancestor: "Mes Documents/x.txt" adds that path and "Mes Documents". Dropping the last
    // section of a one-part path gives an empty string, which ends the loop.
    QSet<QString> allowed(dirs.begin(), dirs.end());
    for (const auto &file : files)
        for (QString path = file.path; !path.isEmpty(); path = path.section(u'/', 0, -2))
            allowed.insert(path);
    return allowed;
}

void CheckNothingElse(const fs::path &folder, const QSet<QString> &allowed, const QString &what,
                      QStringList &out)
{
    // Folders count too, and names compare exactly, so "mes documents" is unexpected beside "Mes
    // Documents".
    for (const auto &[path, entry] : ReadTree(folder))
        if (!allowed.contains(path))
            out << QStringLiteral("%1 %2: unexpected").arg(what, path);
}

void CheckDestination(const TExpectedResult &expected, const fs::path &destination, QStringList &out)
{
    for (const auto &file : expected.files)
        CheckFile(destination, file, QStringLiteral("file"), out);
    for (const QString &dir : expected.dirs) {
        // The path must exist and be a folder; a file of that name is reported missing.
        const auto entry = EntryAt(destination, dir);
        if (!entry || entry->kind != TEntryKind::Folder)
            out << QStringLiteral("folder %1: missing").arg(dir);
    }
    for (const QString &path : expected.mustNotExist)
        if (EntryAt(destination, path))
            out << QStringLiteral("%1: exists, must not").arg(path);
    // The destination is held to an exact tree only on request, whereas the referents folder is
    // always checked exactly.
    if (expected.exactTree)
        CheckNothingElse(destination, Allowed(expected.files, expected.dirs), QStringLiteral("destination entry"),
                         out);
}

void CheckReferents(const TExpectedResult &expected, const fs::path &referents, QStringList &out)
{
    for (const auto &file : expected.referentsAfter)
        CheckFile(referents, file, QStringLiteral("referent"), out);
    CheckNothingElse(referents, Allowed(expected.referentsAfter, {}), QStringLiteral("referents entry"), out);
}

// Each folder from the scratch root down to the box holds only the next one (the
// root also holds the working folders).
void CheckNothingOutside(const TScenarioPlaces &places, QStringList &out)
{
    // The working folder is the referents folder's parent, and it may sit beside the chain at root
    // level.
    const fs::path work = places.Referents().parent_path();
    // Climbs from the destination to the root; at each level, any sibling of the folder just left
    // is reported, except the working folder. The destination must lie below the root for the
    // climb to stop.
    for (fs::path inner = places.Destination(); inner != places.Root(); inner = inner.parent_path())
        for (const auto &entry : fs::directory_iterator(inner.parent_path()))
            if (entry.path() != inner && entry.path() != work)
                out << QStringLiteral("outside the destination: %1")
                           .arg(QString::fromStdString(entry.path().lexically_relative(places.Root()).string()));
}

void CheckRefusedNames(const QStringList &names, const TScenarioPlaces &places, QStringList &out)
{
    // Scans everything under the root, working folders included, matching only the last name, e.g.
    // "work/temp/evasion.txt".
    for (const auto &[path, entry] : ReadTree(places.Root()))
        if (names.contains(path.section(u'/', -1)))
            out << QStringLiteral("refused name written: %1").arg(path);
}

void CheckWindow(const TScenario &scenario, const TScenarioOutcome &outcome, QStringList &out)
{
    if (outcome.jobResult != scenario.expected.jobResult)
        out << QStringLiteral("job result %1, expected %2").arg(outcome.jobResult).arg(scenario.expected.jobResult);
    if (outcome.errorBoxShown != scenario.expected.errorBox)
        out << QStringLiteral("error box %1, expected %2")
                   .arg(Yes(outcome.errorBoxShown), Yes(scenario.expected.errorBox));
    // Only whether the dialog appeared is compared; the count is shown in the message.
    if ((outcome.pinDialogsShown > 0) != scenario.pinDialog.expected)
        out << QStringLiteral("wrong-PIN dialog shown %1 times, expected %2")
                   .arg(outcome.pinDialogsShown)
                   .arg(scenario.pinDialog.expected ? QStringLiteral("at least once") : QStringLiteral("never"));
}

} // namespace

QStringList CheckScenario(const TScenario &scenario, const TScenarioPlaces &places, const TScenarioOutcome &outcome)
{
    // With a run error the folders are not inspected at all.
    if (!outcome.runError.isEmpty())
        return {QStringLiteral("not run: %1").arg(outcome.runError)};
    QStringList out;
    CheckWindow(scenario, outcome, out);
    CheckDestination(scenario.expected, places.Destination(), out);
    CheckReferents(scenario.expected, places.Referents(), out);
    if (scenario.expected.nothingOutside)
        CheckNothingOutside(places, out);
    CheckRefusedNames(scenario.expected.refusedNamesAnywhere, places, out);
    return out;
}

} // namespace talvo::testing_support
