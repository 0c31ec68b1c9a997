/*
 * Turns a manifest.json into a TAccountSet. ReadManifest parses the file, and small readers build
 * each scenario's PIN, PIN dialog, selection, date filter and expected result. Required throws
 * TBadManifest for an absent key, and other bad values throw it too. LoadAccountSet catches every
 * std::exception, stores its message as loadError and drops all scenarios, so a half-read set
 * never runs. Optional keys fall back to Qt's defaults: empty lists, false and zero.
 * LoadAccountSets walks each root for manifests, and AccountRoots adds the folder named by the
 * environment.
 */
#include "account_set.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace talvo::testing_support {

namespace {

// A manifest that lacks a value the run needs is unusable as a whole.
class TBadManifest : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QJsonValue Required(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // Only an absent key fails here. A key that is present with null or the wrong type passes, and
    // the conversion after it turns the value into a default.
    if (value.isUndefined())
        throw TBadManifest(std::string("missing \"") + key + "\"");
    return value;
}

QStringList Texts(const QJsonValue &value)
{
    QStringList texts;
    // A value that is not an array gives an empty list, and items that are not strings become
    // empty strings.
    for (const QJsonValue &item : value.toArray())
        texts << item.toString();
    return texts;
}

std::vector<TExpectedFile> ExpectedFiles(const QJsonValue &value)
{
    std::vector<TExpectedFile> files;
    for (const QJsonValue &item : value.toArray()) {
        const QJsonObject object = item.toObject();
        TExpectedFile file;
        file.path = Required(object, "path").toString();
        // size and mtime_utc stay unset when they are absent, so they can go unchecked.
        if (object.contains(QLatin1String("size")))
            file.size = object.value(QLatin1String("size")).toInteger();
        // The hash is lowercased, so the case of the hex digits in the manifest does not matter.
        file.sha256 = Required(object, "sha256").toString().toLower();
        if (object.contains(QLatin1String("mtime_utc")))
            file.mtimeUtc = object.value(QLatin1String("mtime_utc")).toInteger();
        files.push_back(file);
    }
    return files;
}

TExpectedResult Expected(const QJsonObject &object)
{
    TExpectedResult expected;
    expected.jobResult = Required(object, "job_result").toInt();
    expected.files = ExpectedFiles(object.value(QLatin1String("files")));
    expected.dirs = Texts(object.value(QLatin1String("dirs")));
    expected.exactTree = object.value(QLatin1String("exact_tree")).toBool();
    expected.mustNotExist = Texts(object.value(QLatin1String("must_not_exist")));
    expected.errorBox = Required(object, "error_box").toBool();
    expected.referentsAfter = ExpectedFiles(object.value(QLatin1String("referents_after")));
    expected.nothingOutside = object.value(QLatin1String("nothing_outside")).toBool();
    expected.refusedNamesAnywhere = Texts(object.value(QLatin1String("refused_names_anywhere")));
    return expected;
}

// "right" and "wrong" name the account's PINs; anything else is the PIN itself.
QString Pin(const QJsonObject &account, const QString &which)
{
    // The account's PINs are looked up only when a scenario names them. A scenario that gives a
    // literal PIN therefore needs no "pin" or "wrong_pin" key.
    if (which == QLatin1String("right"))
        return Required(account, "pin").toString();
    if (which == QLatin1String("wrong"))
        return Required(account, "wrong_pin").toString();
    return which;
}

// The answer is given as "modal_result", or as a text ending in "(modal result N)".
int ModalResult(const QJsonObject &dialog)
{
    if (dialog.contains(QLatin1String("modal_result")))
        return dialog.value(QLatin1String("modal_result")).toInt();
    static const QRegularExpression pattern(QStringLiteral("modal result (\\d+)"));
    const auto match = pattern.match(dialog.value(QLatin1String("answer")).toString());
    // Without either form the answer is 2, the cancel answer. An answer text such as "new PIN
    // (modal result 1)" gives 1.
    return match.hasMatch() ? match.captured(1).toInt() : 2;
}

TPinDialog PinDialog(const QJsonObject &dialog, const QJsonObject &account)
{
    TPinDialog pin;
    pin.expected = Required(dialog, "expected").toBool();
    pin.modalResult = ModalResult(dialog);
    // new_pin also goes through Pin, so it may name the right PIN or the wrong one instead of
    // spelling it out.
    if (dialog.contains(QLatin1String("new_pin")))
        pin.newPin = Pin(account, dialog.value(QLatin1String("new_pin")).toString());
    return pin;
}

double DayCount(const QString &isoDate)
{
    const QDate date = QDate::fromString(isoDate, Qt::ISODate);
    if (!date.isValid())
        throw TBadManifest("bad filter date \"" + isoDate.toStdString() + "\"");
    // Counts days from the fixed epoch day to the date. The day after the epoch gives 1, and dates
    // before it give negative counts.
    return double(QDate(1899, 12, 30).daysTo(date));
}

TScenarioFilter Filter(const QJsonValue &value)
{
    TScenarioFilter filter;
    // Only an explicit null gives the default, kind 0 with both ends at 0.
    if (value.isNull())
        return filter;
    const QJsonObject object = value.toObject();
    filter.kind = Required(object, "kind").toInt();
    filter.from = DayCount(Required(object, "from_date").toString());
    filter.to = DayCount(Required(object, "to_date").toString());
    return filter;
}

std::vector<TSelectedEntry> Selection(const QJsonValue &value)
{
    std::vector<TSelectedEntry> selection;
    for (const QJsonValue &item : value.toArray()) {
        const QJsonObject object = item.toObject();
        const QString kind = Required(object, "kind").toString();
        // Any kind other than folder or version makes the whole manifest unusable.
        if (kind != QLatin1String("folder") && kind != QLatin1String("version"))
            throw TBadManifest("unknown selection kind \"" + kind.toStdString() + "\"");
        // The flag is true for "folder" and false for "version".
        selection.push_back({kind == QLatin1String("folder"), Required(object, "name").toString()});
    }
    return selection;
}

TScenario Scenario(const QJsonObject &object, const QJsonObject &account)
{
    TScenario scenario;
    scenario.name = Required(object, "name").toString();
    // pin_in_settings goes through Pin, so "wrong" puts the account's wrong_pin in the settings.
    scenario.pin = Pin(account, Required(object, "pin_in_settings").toString());
    scenario.pinDialog = PinDialog(Required(object, "pin_dialog").toObject(), account);
    scenario.remoteDir = Required(object, "remote_dir").toString();
    scenario.select = Selection(Required(object, "select"));
    scenario.filter = Filter(object.value(QLatin1String("filter")));
    scenario.expected = Expected(Required(object, "expected").toObject());
    return scenario;
}

std::vector<TRemoteFileTime> RemoteFiles(const QJsonValue &value)
{
    std::vector<TRemoteFileTime> files;
    for (const QJsonValue &item : value.toArray()) {
        const QJsonObject object = item.toObject();
        files.push_back({Required(object, "path").toString(), Required(object, "server_mtime").toInteger()});
    }
    return files;
}

QJsonObject ReadManifest(const std::filesystem::path &manifest)
{
    QFile file(QString::fromStdString(manifest.string()));
    if (!file.open(QIODevice::ReadOnly))
        throw TBadManifest("cannot read " + manifest.string());
    QJsonParseError error;
    // A parse failure gives a null document, so the isObject test catches both text that is not
    // JSON and JSON whose top level is not an object.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject())
        throw TBadManifest("not a JSON object: " + error.errorString().toStdString());
    return document.object();
}

} // namespace

TAccountSet LoadAccountSet(const std::filesystem::path &manifest, const std::filesystem::path &root)
{
    TAccountSet set;
    set.folder = manifest.parent_path();
    // The name is taken relative to the root's parent, so it starts with the root's own folder
    // name: a manifest in root/sample gives "<root's name>/sample". It is set before the manifest
    // is read, so a set that fails still has a name to report.
    set.name = QString::fromStdString(set.folder.lexically_relative(root.parent_path()).generic_string());
    try {
        const QJsonObject document = ReadManifest(manifest);
        // "store" is read relative to the manifest's folder and then normalised, so a ".." in it
        // can point to a folder beside this one.
        if (document.contains(QLatin1String("store")))
            set.folder = (set.folder / document.value(QLatin1String("store")).toString().toStdString())
                             .lexically_normal();
        const QJsonObject account = Required(document, "account").toObject();
        // The set's PIN is read without Required, so a missing account pin gives an empty PIN
        // rather than an error, unless some scenario names "right".
        set.pin = account.value(QLatin1String("pin")).toString();
        set.remoteFiles = RemoteFiles(document.value(QLatin1String("remote_files")));
        set.unreadableFiles = Texts(document.value(QLatin1String("unreadable_files")));
        // An empty "scenarios" array loads without error and gives no scenarios.
        for (const QJsonValue &scenario : Required(document, "scenarios").toArray())
            set.scenarios.push_back(Scenario(scenario.toObject(), account));
    } catch (const std::exception &error) {
        set.loadError = QString::fromStdString(error.what());
        // Scenarios read before the failure are dropped, so a set has either all of its scenarios
        // or none. The folder, name and file lists read so far stay in the set.
        set.scenarios.clear();
    }
    return set;
}

std::vector<TAccountSet> LoadAccountSets(const std::vector<std::filesystem::path> &roots)
{
    std::vector<TAccountSet> sets;
    for (const auto &root : roots) {
        std::error_code error;
        std::vector<std::filesystem::path> manifests;
        // An error while opening or stepping through a root ends the walk for that root only. The
        // manifests found up to that point still load, and a missing root adds nothing.
        for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end;
             it.increment(error))
            if (it->is_regular_file() && it->path().filename() == "manifest.json")
                manifests.push_back(it->path());
        // Sorting puts the sets in path order, whatever order the directory walk returns.
        std::sort(manifests.begin(), manifests.end());
        for (const auto &manifest : manifests)
            sets.push_back(LoadAccountSet(manifest, root));
    }
    return sets;
}

std::vector<std::filesystem::path> AccountRoots(const std::filesystem::path &repositoryFolder)
{
    std::vector<std::filesystem::path> roots{repositoryFolder};
    // An empty value counts as not set.
    if (const char *extra = std::getenv("TALVO_ACCOUNTS_DIR"); extra && *extra)
        roots.emplace_back(extra);
    return roots;
}

} // namespace talvo::testing_support
