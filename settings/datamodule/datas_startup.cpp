// The start-up sequence of the data module. Each load falls back to a new
// document; an unreadable file is set aside before a new one replaces it.
// Any other failure ends the sequence silently with the state reached.
#include "datamodule/datas.h"

#include "catalogue/catalogue_format.h"
#include "catalogue/catalogue_tables.h"
#include "config/config_helpers.h"
#include "datamodule/account_values.h"
#include "datamodule/data_paths.h"
#include "files/atomic_file_write.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace talvo {
namespace {

bool IsPlaceholderAccount(const QString &name)
{
    return name.isEmpty() || name == QLatin1String(kPlaceholderAccountName);
}

QString ImportQuestionText(const QString &configFileName)
{
    // The data module's own texts follow no language switch: always French.
    return FormatCatalogueText(DataModuleTable().Message(QStringLiteral("strsImportConfig"), Language::Francais),
                               {configFileName});
}

} // namespace

void TDatas::DataModuleCreate()
{
    try {
        QDir().mkpath(environment_.besideProgramFolder);
        const bool configExisted = LoadSettings();
        OpenJournal();
        const bool importAsked = OpenAccounts(configExisted);
        LoadImportSource(configExisted);
        const bool importing = xmlConfMult_->Get_ImportConfig() || importAsked;
        if (importing && configExisted) {
            ImportAccount();
        }
        RemovePlaceholderAccounts();
        ChooseWorkingSettings(importing);
        ResolveServer();
        ActivateAccount();
    } catch (...) {
        // The program goes on with the state reached.
    }
}

SettingsFolders TDatas::Folders() const
{
    return {environment_.context->registry.get(), environment_.userDataFolder,
            environment_.besideProgramFolder};
}

// Returns whether "config.cfg" existed before this start.
bool TDatas::LoadSettings()
{
    configFileName_ = SettingsFilePath(Folders());
    const bool existed = QFile::exists(configFileName_);
    IXMLConfigType loaded;
    if (existed) {
        try {
            loaded = LoadConfig(configFileName_, environment_.context);
        } catch (const std::exception &) {
            SetAsideUnreadableFile(configFileName_);
        }
    }
    if (!loaded) {
        xmlConfig_ = CreateDefaultConfig(configFileName_, SystemLanguageCode(environment_.systemLanguageId),
                                         environment_.context);
        return existed;
    }
    xmlConfig_ = loaded;
    if (xmlConfig_->Get_TypeCrypt() != 256) {
        ResealPasswords();
    }
    return true;
}

// Documents of the older form hold each password only under RIPEMD-128:
// writing each one again adds its RIPEMD-256 form. A password that cannot be
// sealed again (a plain one holding a character outside Windows-1252) or
// that does not open (no usable settings key, a damaged text) stays as it
// was, and so does "TypeCrypt", so that the next start tries again. One
// settings key seals them all: when a password opens scrambled, the key is
// not theirs and would scramble whatever else it opens or seals, even what
// looks typed; then none is written.
void TDatas::ResealPasswords()
{
    const SealedPairElement passwords[] = {
        config_elements::motdepasseserveur, config_elements::motdepassecryptage,
        config_elements::motdepasseglobal, config_elements::MailSMTPPassword};
    TXMLConfigType &config = *xmlConfig_;
    const bool anotherKey = std::ranges::any_of(
        passwords, [&config](const SealedPairElement &password) { return config.OpensScrambled(password); });
    if (!anotherKey) {
        bool all = true;
        for (const SealedPairElement &password : passwords) {
            all = config.Reseal(password) && all;
        }
        if (all) {
            config.Set_TypeCrypt(256);
        }
    }
    SaveSettingsTo(configFileName_);
}

void TDatas::OpenJournal()
{
    const QString fileName = JournalFilePath(Folders(), environment_.today());
    if (QFile::exists(fileName)) {
        try {
            journal_ = std::make_unique<JournalKeeper>(fileName, LoadJournal(fileName));
            return;
        } catch (const EXmlDocument &) {
            SetAsideUnreadableFile(fileName);
        }
    }
    journal_ = std::make_unique<JournalKeeper>(fileName, NewJournal());
    NewJournalFromTasks();
}

void TDatas::NewJournalFromTasks()
{
    journal_ =
        std::make_unique<JournalKeeper>(journal_->FileName(), NewJournalForTasks(xmlConfig_->Get_taches()));
    SaveJournal();
}

// Returns whether the user asked for the import of the backup program's account.
bool TDatas::OpenAccounts(bool configExisted)
{
    confMultFileName_ = QDir(environment_.besideProgramFolder).filePath(QStringLiteral("explorer.cfg"));
    if (QFile::exists(confMultFileName_)) {
        xmlConfMult_ = LoadOrNewConfMult(confMultFileName_, environment_.context);
        return false;
    }
    const bool importAsked = configExisted && environment_.askImport &&
                             environment_.askImport(ImportQuestionText(configFileName_));
    NewAccountsFile();
    return importAsked;
}

void TDatas::NewAccountsFile()
{
    xmlConfMult_ = NewConfMult(environment_.context);
    xmlConfMult_->Set_Active(-1);
    SaveAccounts();
}

void TDatas::LoadImportSource(bool configExisted)
{
    xmlConfigImport_ =
        configExisted ? LoadOrNewConfig(configFileName_, environment_.context) : NewWorkingSettings();
}

IXMLConfigType TDatas::NewWorkingSettings() const
{
    IXMLConfigType config = NewConfig(environment_.context);
    config->Set_langue(DefaultLanguageCode());
    return config;
}

// Every account named by the backup program's login is refreshed from
// "config.cfg"; without one, a new account is added. An empty login (the
// "config.cfg" a first start writes) names no account: nothing is imported,
// or the clean-up would remove the unnamed account at every start.
void TDatas::ImportAccount()
{
    const QString login = xmlConfigImport_->Get_login();
    if (login.isEmpty()) {
        return;
    }
    const TXMLUsersType users = xmlConfMult_->Get_Users();
    bool matched = false;
    for (int index = 0; index < users.Count(); ++index) {
        if (users.Get_User(index).Get_nom() == login) {
            CopyImportedAccount(index);
            matched = true;
        }
    }
    if (!matched) {
        users.Add();
        const int added = users.Count() - 1;
        CopyImportedAccount(added);
        if (xmlConfMult_->Get_Active() == -1) {
            xmlConfMult_->Set_Active(added);
        }
    }
}

void TDatas::CopyImportedAccount(int index)
{
    TXMLUserType account = xmlConfMult_->Get_Users().Get_User(index);
    account.Set_nom(xmlConfigImport_->Get_login());
    CopyAccountValues(*xmlConfigImport_, account);
    SaveAccounts();
}

// The active account stays active, at its index after the removals; when it
// was removed itself (or none was), the first account becomes active.
void TDatas::RemovePlaceholderAccounts()
{
    const TXMLUsersType users = xmlConfMult_->Get_Users();
    int active = xmlConfMult_->Get_Active();
    const bool activeExists = active >= 0 && active < users.Count();
    bool removed = false;
    bool activeRemoved = false;
    for (int index = users.Count() - 1; index >= 0; --index) {
        if (IsPlaceholderAccount(users.Get_User(index).Get_nom())) {
            try {
                users.Delete(index);
                removed = true;
                activeRemoved = activeRemoved || index == active;
                if (index < active) {
                    --active;
                }
            } catch (const std::exception &) {
                // The account stays; the others are still looked at.
            }
        }
    }
    if (removed) {
        if (users.Count() == 0) {
            active = -1;
        } else if (!activeExists || activeRemoved) {
            active = 0;
        }
        xmlConfMult_->Set_Active(active);
        SaveAccountsTo(confMultFileName_);
    }
}

void TDatas::ChooseWorkingSettings(bool importing)
{
    if (importing) {
        xmlConfig_ = xmlConfigImport_;
        return;
    }
    const TXMLUsersType users = xmlConfMult_->Get_Users();
    if (users.Count() == 0) {
        xmlConfig_ = NewWorkingSettings();
        xmlConfMult_->Set_Active(-1);
        return;
    }
    int active = xmlConfMult_->Get_Active();
    if (active < 0 || active >= users.Count()) {
        active = 0;
    }
    xmlConfMult_->Set_Active(active);
    CopyAccountValues(users.Get_User(active), *xmlConfig_);
}

void TDatas::ResolveServer()
{
    const QString server = xmlConfig_->Get_server();
    if (!server.isEmpty() && environment_.resolveHost) {
        serverResolution_ =
            serverIP_.ResolveInBackground(server, environment_.resolveHost, environment_.resolveTimeout);
    }
}

} // namespace talvo
