/*
 * Lays out the sandbox folders at construction and hands out an environment wired to them. The
 * resolver lambda holds the log through a shared_ptr and locks its mutex, because it runs on the
 * resolution thread and may run after the sandbox is gone. The import callback records each
 * question and answers with importAnswer. The writers build documents without the store and save
 * them where a start-up reads them.
 */
#include "datamodule/tests/datamodule_test_support.h"

#include "journal/journal_name.h"
#include "tests/test_support.h"

#include <QDir>

namespace talvo::test {

DataModuleSandbox::DataModuleSandbox()
{
    QDir(root_.path()).mkpath(QStringLiteral("beside"));
    // The journal folder exists from the start, so journal files can be written or appended to
    // before any start-up.
    QDir(root_.path()).mkpath(QStringLiteral("data/talvo Backup/journal"));
}

QString DataModuleSandbox::JournalPath() const
{
    return SettingsFolder() + QStringLiteral("/journal/") + JournalBaseName(Today());
}

QStringList DataModuleSandbox::FilesStartingWith(const QString &folder, const QString &prefix)
{
    // The name filter is the prefix followed by "*", and QDir::Hidden keeps names that begin with
    // a dot.
    return QDir(folder).entryList({prefix + u'*'}, QDir::Files | QDir::Hidden);
}

QStringList DataModuleSandbox::ResolvedNames() const
{
    const std::lock_guard lock(resolverLog_->mutex);
    return resolverLog_->names;
}

DataModuleEnvironment DataModuleSandbox::Environment()
{
    DataModuleEnvironment environment;
    environment.besideProgramFolder = Beside();
    environment.userDataFolder = root_.filePath(QStringLiteral("data"));
    environment.context = ContextWithStore(RegistryPath());
    environment.today = [] { return Today(); };
    environment.systemLanguageId = 0x0407;
    // Every name resolves to two addresses; the last one is kept.
    environment.resolveHost = [log = resolverLog_](const QString &name) {
        const std::lock_guard lock(log->mutex);
        log->names += name;
        return QStringList{QStringLiteral("192.0.2.1"), QStringLiteral("192.0.2.7")};
    };
    environment.resolveTimeout = std::chrono::hours(1);
    // Captures this, so the environment must not ask its question after the sandbox is destroyed.
    environment.askImport = [this](const QString &question) {
        questions += question;
        return importAnswer;
    };
    return environment;
}

void DataModuleSandbox::WriteConfig(const QString &login, const QString &server,
                                    const QStringList &taskNames) const
{
    const IXMLConfigType config = NewConfig(ContextWithoutStore());
    config->Set_TypeCrypt(256);
    config->Set_login(login);
    config->Set_server(server);
    // The encryption password follows from the login, for example "pin-alice" for "alice".
    config->Set_motdepassecryptage(QStringLiteral("pin-") + login);
    config->Set_langue(QStringLiteral("ITA"));
    for (const QString &name : taskNames) {
        config->Get_taches().Add().Set_nom(name);
    }
    config->SaveTo(ConfigPath());
}

void DataModuleSandbox::WriteAccounts(const QList<TestAccount> &accounts, int active, bool importConfig) const
{
    const IXMLConfMultType document = NewConfMult(ContextWithoutStore());
    for (const TestAccount &account : accounts) {
        TXMLUserType user = document->Get_Users().Add();
        user.Set_nom(account.nom);
        user.Set_login(account.login);
        user.Set_server(account.server);
    }
    document->Set_Active(active);
    document->Set_ImportConfig(importConfig);
    document->SaveTo(ExplorerPath());
}

} // namespace talvo::test
