#pragma once
// The settings document "config.cfg", shared with the backup program: global
// options, one account, proxy and mail settings and the backup tasks. The
// explorer reads and writes a few of its elements and carries every other
// element and attribute as it found it.
//
// One getter and one setter per value element, named after the element as
// stored. Getters never raise and give the element's default when it is
// missing, empty or unreadable, except "login" and the connection password
// and PIN, which then fall back to the per-user store. The object may be
// shared between threads: every call takes the document's lock.

#include "bindings/sealed_node.h"
#include "config/config_elements.h"
#include "config/task_records.h"

#include <QString>

#include <memory>

namespace talvo {

class TXMLConfigType : public TXMLSealedNode {
public:
    TXMLConfigType(std::shared_ptr<XmlDocument> document, std::shared_ptr<const SettingsContext> context);

    bool Get_lanceravecwindows() const { return Read(config_elements::lanceravecwindows); }
    bool Get_enleveveille() const { return Read(config_elements::enleveveille); }
    bool Get_VerifierMAJ() const { return Read(config_elements::VerifierMAJ); }
    bool Get_LecteurVirtuel() const { return Read(config_elements::LecteurVirtuel); }
    bool Get_RunInTime() const { return Read(config_elements::RunInTime); }
    int Get_DelaiRetard() const { return Read(config_elements::DelaiRetard); }
    bool Get_OptionClickDroit() const { return Read(config_elements::OptionClickDroit); }
    bool Get_BackupPassword() const { return Read(config_elements::BackupPassword); }
    bool Get_LowerCaseOnly() const { return Read(config_elements::LowerCaseOnly); }
    bool Get_PasDeCheckBox() const { return Read(config_elements::PasDeCheckBox); }
    bool Get_envoyermail() const { return Read(config_elements::envoyermail); }
    bool Get_MailSMTPAuth() const { return Read(config_elements::MailSMTPAuth); }
    QString Get_langue() const { return Read(config_elements::langue); }
    QString Get_motdepasseglobal() const;
    QString Get_server() const;
    QString Get_login() const;
    QString Get_motdepasseserveur() const;
    qint64 Get_TotalUploaded() const { return Read(config_elements::TotalUploaded); }
    TDateTime Get_LastUpdate() const { return Read(config_elements::LastUpdate); }
    QString Get_motdepassecryptage() const;
    TXMLTachesType Get_taches() const;
    int Get_TypeCrypt() const;
    int Get_LastNbSec() const { return Read(config_elements::LastNbSec); }
    bool Get_LockSessionStartup() const { return Read(config_elements::LockSessionStartup); }
    bool Get_PWDSaved() const { return Read(config_elements::PWDSaved); }
    int Get_SocksType() const { return Read(config_elements::SocksType); }
    int Get_Port() const { return Read(config_elements::Port); }
    int Get_Portmail() const { return Read(config_elements::Portmail); }
    QString Get_SocksServer() const { return Read(config_elements::SocksServer); }
    QString Get_PenseBete() const { return Read(config_elements::PenseBete); }
    int Get_SocksPort() const { return Read(config_elements::SocksPort); }
    bool Get_SocksAuth() const { return Read(config_elements::SocksAuth); }
    QString Get_SocksUserName() const { return Read(config_elements::SocksUserName); }
    QString Get_SocksPassword() const;
    int Get_AttemptsMax() const { return Read(config_elements::AttemptsMax); }
    int Get_AttemptsDeleay() const { return Read(config_elements::AttemptsDeleay); }
    int Get_MaxUpload() const { return Read(config_elements::MaxUpload); }
    bool Get_IfTempDirDefaut() const { return Read(config_elements::IfTempDirDefaut); }
    QString Get_TempDir() const { return Read(config_elements::TempDir); }
    int Get_compression() const { return Read(config_elements::compression); }
    QString Get_mailserver() const { return Read(config_elements::mailserver); }
    QString Get_maildestinataire() const { return Read(config_elements::maildestinataire); }
    QString Get_mailexpediteur() const { return Read(config_elements::mailexpediteur); }
    QString Get_MailSMTPUser() const { return Read(config_elements::MailSMTPUser); }
    QString Get_MailSMTPPassword() const;

    void Set_lanceravecwindows(bool value) { Write(config_elements::lanceravecwindows, value); }
    void Set_enleveveille(bool value) { Write(config_elements::enleveveille, value); }
    void Set_VerifierMAJ(bool value) { Write(config_elements::VerifierMAJ, value); }
    void Set_LecteurVirtuel(bool value) { Write(config_elements::LecteurVirtuel, value); }
    void Set_RunInTime(bool value) { Write(config_elements::RunInTime, value); }
    void Set_DelaiRetard(int value) { Write(config_elements::DelaiRetard, value); }
    void Set_OptionClickDroit(bool value) { Write(config_elements::OptionClickDroit, value); }
    void Set_BackupPassword(bool value) { Write(config_elements::BackupPassword, value); }
    void Set_LowerCaseOnly(bool value) { Write(config_elements::LowerCaseOnly, value); }
    void Set_PasDeCheckBox(bool value) { Write(config_elements::PasDeCheckBox, value); }
    void Set_envoyermail(bool value) { Write(config_elements::envoyermail, value); }
    void Set_MailSMTPAuth(bool value) { Write(config_elements::MailSMTPAuth, value); }
    void Set_langue(const QString &value) { Write(config_elements::langue, value); }
    // Sealed setters raise ESealRefused, storing nothing, without a usable
    // settings key or for a character outside Windows-1252.
    void Set_motdepasseglobal(const QString &value) { WriteSealed(config_elements::motdepasseglobal, value); }
    // Stores the first label only.
    void Set_server(const QString &value);
    void Set_login(const QString &value) { Write(config_elements::login, value); }
    void Set_motdepasseserveur(const QString &value)
    {
        WriteSealed(config_elements::motdepasseserveur, value);
    }
    void Set_TotalUploaded(qint64 value) { Write(config_elements::TotalUploaded, value); }
    void Set_LastUpdate(TDateTime value) { Write(config_elements::LastUpdate, value); }
    void Set_mailserver(const QString &value) { Write(config_elements::mailserver, value); }
    void Set_maildestinataire(const QString &value) { Write(config_elements::maildestinataire, value); }
    void Set_mailexpediteur(const QString &value) { Write(config_elements::mailexpediteur, value); }
    void Set_MailSMTPUser(const QString &value) { Write(config_elements::MailSMTPUser, value); }
    void Set_MailSMTPPassword(const QString &value) { WriteSealed(config_elements::MailSMTPPassword, value); }
    void Set_motdepassecryptage(const QString &value)
    {
        WriteSealed(config_elements::motdepassecryptage, value);
    }
    void Set_TypeCrypt(int value) { Write(config_elements::TypeCrypt, value); }
    void Set_LastNbSec(int value) { Write(config_elements::LastNbSec, value); }
    void Set_LockSessionStartup(bool value) { Write(config_elements::LockSessionStartup, value); }
    void Set_PWDSaved(bool value) { Write(config_elements::PWDSaved, value); }
    void Set_SocksType(int value) { Write(config_elements::SocksType, value); }
    void Set_Port(int value) { Write(config_elements::Port, value); }
    void Set_Portmail(int value) { Write(config_elements::Portmail, value); }
    void Set_SocksServer(const QString &value) { Write(config_elements::SocksServer, value); }
    void Set_PenseBete(const QString &value) { Write(config_elements::PenseBete, value); }
    void Set_SocksPort(int value) { Write(config_elements::SocksPort, value); }
    void Set_SocksAuth(bool value) { Write(config_elements::SocksAuth, value); }
    void Set_SocksUserName(const QString &value) { Write(config_elements::SocksUserName, value); }
    void Set_SocksPassword(const QString &value) { Write(config_elements::SocksPassword, value); }
    void Set_AttemptsMax(int value) { Write(config_elements::AttemptsMax, value); }
    void Set_AttemptsDeleay(int value) { Write(config_elements::AttemptsDeleay, value); }
    void Set_MaxUpload(int value) { Write(config_elements::MaxUpload, value); }
    void Set_IfTempDirDefaut(bool value) { Write(config_elements::IfTempDirDefaut, value); }
    void Set_TempDir(const QString &value) { Write(config_elements::TempDir, value); }
    void Set_compression(int value) { Write(config_elements::compression, value); }

    // Owner-only: the document holds sealed passwords. Raises EFileWrite.
    void SaveTo(const QString &path) const;
};

using IXMLConfigType = std::shared_ptr<TXMLConfigType>;

// Raises EXmlDocument for a missing or malformed file or a root other than "config".
IXMLConfigType LoadConfig(const QString &path, std::shared_ptr<const SettingsContext> context);
IXMLConfigType NewConfig(std::shared_ptr<const SettingsContext> context);
// A malformed file is renamed aside first (see LoadOrCreateXmlDocument).
IXMLConfigType LoadOrNewConfig(const QString &path, std::shared_ptr<const SettingsContext> context);
// The document of a first start, saved to the path; a failed save is ignored.
IXMLConfigType CreateDefaultConfig(const QString &path, const QString &languageCode,
                                   std::shared_ptr<const SettingsContext> context);

} // namespace talvo
