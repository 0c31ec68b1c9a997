/*
 * Implements the data module's constructor, account activation, the saves and the language
 * default. The constructor gives each document member a new document before the start-up sequence
 * replaces them, and each parameterless save passes the file name that sequence stored to its "To"
 * variant.
 */
#include "datamodule/datas.h"

#include "datamodule/account_values.h"
#include "datamodule/data_paths.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace talvo {

// Every document member is set before DataModuleCreate runs, so a start-up that stops early still
// leaves a document in each; the journal starts with no file name until OpenJournal sets one.
TDatas::TDatas(DataModuleEnvironment environment)
    : environment_(std::move(environment)), xmlConfig_(NewConfig(environment_.context)),
      xmlConfigImport_(xmlConfig_), xmlConfMult_(NewConfMult(environment_.context)),
      journal_(std::make_unique<JournalKeeper>(QString(), NewJournal())),
      iniCache_(environment_.besideProgramFolder)
{
    DataModuleCreate();
}

void TDatas::ActivateAccount()
{
    const int active = xmlConfMult_->Get_Active();
    if (active < 0) {
        return;
    }
    const TXMLUsersType users = xmlConfMult_->Get_Users();
    // With three accounts, an "Active" of 3 raises here, so the working settings are left
    // untouched.
    if (active >= users.Count()) {
        throw std::out_of_range("The active account " + std::to_string(active) + " does not exist");
    }
    const TXMLUserType account = users.Get_User(active);
    CopyAccountValues(account, *xmlConfig_);
    // The proxy settings come from the accounts document as a whole, not from the chosen account.
    CopyProxySettings(*xmlConfMult_, *xmlConfig_);
    xmlConfig_->Set_PWDSaved(account.Get_PWDSaved());
}

void TDatas::SaveAccounts()
{
    SaveAccountsTo(confMultFileName_);
}

void TDatas::SaveAccountsTo(const QString &path)
{
    try {
        xmlConfMult_->SaveTo(path);
    } catch (const std::exception &) {
        // The previous file stays.
    }
}

void TDatas::SaveSettings()
{
    SaveSettingsTo(configFileName_);
}

void TDatas::SaveSettingsTo(const QString &path)
{
    try {
        // Only the folder of the path is used: a path of "/x/other.xml" writes "/x/config.cfg".
        xmlConfig_->SaveTo(QFileInfo(path).dir().filePath(QStringLiteral("config.cfg")));
    } catch (const std::exception &) {
        // The previous file stays.
    }
}

QString TDatas::DefaultLanguageCode() const
{
    // The language comes from the id the environment supplies, not from the platform.
    return talvo::DefaultLanguageCode(environment_.systemLanguageId);
}

} // namespace talvo
