#pragma once
// A private set of folders for one data module start-up: the folder beside
// the program, the user's data folder with the backup program's settings
// folder below it, and the per-user store. Writers of the documents as the
// backup program or an earlier start would leave them.

#include "datamodule/datas.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <mutex>

namespace talvo::test {

struct TestAccount {
    QString nom;
    QString login;
    QString server;
};

class DataModuleSandbox {
public:
    DataModuleSandbox();

    QString Beside() const { return root_.filePath(QStringLiteral("beside")) + u'/'; }
    QString SettingsFolder() const { return root_.filePath(QStringLiteral("data/talvo Backup")); }
    QString ConfigPath() const { return SettingsFolder() + QStringLiteral("/config.cfg"); }
    QString ExplorerPath() const { return Beside() + QStringLiteral("explorer.cfg"); }
    QString JournalPath() const;
    // The per-user store the start-ups read.
    QString RegistryPath() const { return root_.filePath(QStringLiteral("registry.ini")); }
    // Files of the folder whose names begin with the prefix.
    static QStringList FilesStartingWith(const QString &folder, const QString &prefix);

    // The day of the start-ups: Friday 11 December 2026, journal "2026-12-50.xml".
    static QDate Today() { return {2026, 12, 11}; }

    // German system language: "DEU" for a new "config.cfg", "FRA" for new working settings.
    DataModuleEnvironment Environment();
    bool importAnswer = false;
    QStringList questions;
    // Names the resolver was asked for. It runs on a thread of its own:
    // read this once the start-up's ServerResolution() is ready.
    QStringList ResolvedNames() const;

    // A settings document of the backup program with an account and tasks.
    void WriteConfig(const QString &login, const QString &server, const QStringList &taskNames = {}) const;
    void WriteAccounts(const QList<TestAccount> &accounts, int active, bool importConfig = false) const;

private:
    // Outlives the sandbox: a resolution may end after the test.
    struct ResolverLog {
        std::mutex mutex;
        QStringList names;
    };
    std::shared_ptr<ResolverLog> resolverLog_ = std::make_shared<ResolverLog>();
    QTemporaryDir root_;
};

} // namespace talvo::test
