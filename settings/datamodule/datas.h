#pragma once
// TDatas: the data module, created once before any window. Its creation
// loads every piece of persistent state (the start-up sequence in
// datas_startup.cpp): the backup program's settings "config.cfg", the
// journal of the week, the accounts "explorer.cfg" with the optional import
// of the backup program's account, the working settings and the server's
// address. Afterwards it saves the documents, activates accounts and offers
// the archive service. Nothing of the start-up raises or shows an error.
//
// Everything it reads from the platform comes from its environment.

#include "datamodule/data_paths.h"
#include "datamodule/datamodule_environment.h"
#include "datamodule/ini_cache.h"
#include "datamodule/journal_keeper.h"
#include "datamodule/server_address.h"
#include "zip/zip_archiver.h"

#include "accounts/accounts_document.h"
#include "config/config_document.h"

#include <QString>

#include <future>
#include <memory>

namespace talvo {

// Accounts of this name are left-overs of a form never filled in; the
// start-up removes them with the unnamed ones.
inline constexpr char kPlaceholderAccountName[] = "login@example.com";

// The file-progress event of the archiver, passed on to it during an extraction.
using UnzipProgress = decltype(zip::TZipArchiver::OnFileProgress);

class TDatas {
public:
    // Runs the start-up sequence. The environment's context must be set.
    explicit TDatas(DataModuleEnvironment environment);

    // The working settings: "config.cfg" with the active account copied in.
    const IXMLConfigType &XMLConfig() const { return xmlConfig_; }
    // A second load of "config.cfg" (or a new document): the source of the import.
    const IXMLConfigType &XMLConfigImport() const { return xmlConfigImport_; }
    const IXMLConfMultType &XMLConfMult() const { return xmlConfMult_; }
    IXMLJournalType XMLJournal() const { return journal_->Journal(); }

    const QString &ConfigFileName() const { return configFileName_; }
    const QString &ConfMultFileName() const { return confMultFileName_; }
    const QString &JournalFileName() const { return journal_->FileName(); }

    ServerAddress &ServerIP() { return serverIP_; }
    // Ready once the address resolved at start has been published or dropped.
    const std::shared_future<void> &ServerResolution() const { return serverResolution_; }

    const IniCache &Cache() const { return iniCache_; }

    // Copies the active account and the shared proxy settings into the
    // working settings. Nothing happens for a negative "Active"; an index
    // past the last account raises std::out_of_range before anything is copied.
    void ActivateAccount();

    // Saves swallow every failure and leave the previous file.
    void SaveAccounts();
    void SaveAccountsTo(const QString &path);
    void SaveSettings();
    // Saves the working settings as "config.cfg" in the folder of the path.
    void SaveSettingsTo(const QString &path);
    void SaveJournal() { journal_->SaveJournal(); }
    // See JournalKeeper: the record survives what the backup program added since.
    void AddDeletionRecord(const DeletionRecord &record) { journal_->AppendDeletionRecord(record); }
    std::mutex &JournalLock() { return journal_->JournalLock(); }

    QString DefaultLanguageCode() const;

    // Packs the source file alone into a new archive, with WinZip AES-256
    // and the working settings' PIN when encrypting, and checks what was
    // written. Returns a TArchiveResult code, or the archiver's error code
    // of the failure.
    int ZipOneFile(const QString &source, const QString &archive, bool encrypt) const;

    // Extracts every entry of the archive into the target's folder with the
    // password. Returns a TArchiveResult code, or the archiver's error code of
    // the entry that failed. An extracted file replaces an existing one only
    // once it is whole and has passed its checks.
    static int UnzipOneFile(const QString &archive, const QString &target, const UnzipProgress &progress,
                            const QString &password);

private:
    // Start-up steps, in their order.
    void DataModuleCreate();
    bool LoadSettings();
    void ResealPasswords();
    void OpenJournal();
    bool OpenAccounts(bool configExisted);
    void LoadImportSource(bool configExisted);
    void ImportAccount();
    void RemovePlaceholderAccounts();
    void ChooseWorkingSettings(bool importing);
    void ResolveServer();

    void NewAccountsFile();
    void CopyImportedAccount(int index);
    void NewJournalFromTasks();
    IXMLConfigType NewWorkingSettings() const;
    SettingsFolders Folders() const;

    DataModuleEnvironment environment_;
    IXMLConfigType xmlConfig_;
    IXMLConfigType xmlConfigImport_;
    IXMLConfMultType xmlConfMult_;
    std::unique_ptr<JournalKeeper> journal_;
    QString configFileName_;
    QString confMultFileName_;
    ServerAddress serverIP_;
    std::shared_future<void> serverResolution_;
    IniCache iniCache_;
};

// The result codes of TDatas::ZipOneFile and TDatas::UnzipOneFile besides
// the archiver's own error codes.
enum TArchiveResult : int {
    arOk = 0,
    arFileMissing = -2,  // the source file, or the archive to extract
    arCannotDelete = -3, // an archive of the same name could not be deleted
    arFailed = -4,       // opening, packing or extracting raised
    arNotValid = -5,     // not an archive, or the written one failed its check
    arCheckRaised = -6,
    arCancelled = -7, // the progress handler stopped the extraction
    arWrongPassword = -10,
};

} // namespace talvo
