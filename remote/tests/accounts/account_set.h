#pragma once
// An account set: a folder holding one user's remote backup store and a
// "manifest.json" of restore scenarios with their exact expected results. A
// restored file's size may be left out where only its SHA-256 is known.
// Loading never throws: a manifest that cannot be read becomes a set with a
// load error, which the run reports as a failure of that set.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace talvo::testing_support {

struct TRemoteFileTime {
    QString path;              // absolute SFTP path, "/votrecompte/..."
    std::int64_t serverMtime;  // Unix seconds
};

struct TSelectedEntry {
    bool folder = false;
    QString name;
};

// The window's date filter: kind 0 none, 1-3 relative ranges, 4 custom range;
// the ends are day counts since 1899-12-30 (local time, here UTC).
struct TScenarioFilter {
    int kind = 0;
    double from = 0;
    double to = 0;
};

struct TExpectedFile {
    QString path; // relative, '/'-separated
    std::optional<std::int64_t> size;
    QString sha256;
    std::optional<std::int64_t> mtimeUtc;
};

struct TExpectedResult {
    int jobResult = 0;
    std::vector<TExpectedFile> files;
    QStringList dirs;
    bool exactTree = false;
    QStringList mustNotExist;
    bool errorBox = false;
    std::vector<TExpectedFile> referentsAfter;
    bool nothingOutside = false;
    QStringList refusedNamesAnywhere;
};

// How the stand-in window answers the wrong-PIN dialog.
struct TPinDialog {
    bool expected = false;
    int modalResult = 0; // 1 "new PIN", 5 "skip this file", 2 cancel
    QString newPin;
};

struct TScenario {
    QString name;
    QString pin; // the PIN in the working settings
    TPinDialog pinDialog;
    QString remoteDir;
    std::vector<TSelectedEntry> select;
    TScenarioFilter filter;
    TExpectedResult expected;
};

struct TAccountSet {
    // The store, what the server shows as "/": the manifest's folder, or the
    // folder its "store" names relative to it (sets that share a store).
    std::filesystem::path folder;
    QString name;                 // the folder's path below the root it was found in
    QString loadError;            // not empty: the manifest could not be used
    QString pin;                  // the account's right PIN, the one its store was sealed with
    std::vector<TRemoteFileTime> remoteFiles;
    QStringList unreadableFiles; // absolute SFTP paths the server refuses to read
    std::vector<TScenario> scenarios;
};

TAccountSet LoadAccountSet(const std::filesystem::path &manifest, const std::filesystem::path &root);

// Every manifest.json below each root, in path order; a missing root gives none.
std::vector<TAccountSet> LoadAccountSets(const std::vector<std::filesystem::path> &roots);

// The repository's account folder, and the folder of TALVO_ACCOUNTS_DIR when set.
std::vector<std::filesystem::path> AccountRoots(const std::filesystem::path &repositoryFolder);

} // namespace talvo::testing_support
