#pragma once
// The accounts document "explorer.cfg": the explorer's own list of service
// accounts ("Users"/"User"), the proxy settings and port they share, the
// index of the active account and the import switch. Bound by the same rules
// as "config.cfg"; unknown elements and attributes are carried unchanged.
// Only the user-interface thread uses it, yet every call takes the
// document's lock like the others.

#include "accounts/account_elements.h"
#include "xml/node_collection.h"

#include <memory>

namespace talvo {

class TXMLUserType : public TXMLSealedNode {
public:
    using TXMLSealedNode::TXMLSealedNode;

    QString Get_nom() const { return Read(account_elements::nom); }
    bool Get_lanceravecwindows() const { return Read(account_elements::lanceravecwindows); }
    bool Get_VerifierMAJ() const { return Read(account_elements::VerifierMAJ); }
    bool Get_PWDSaved() const { return Read(account_elements::PWDSaved); }
    bool Get_LowerCaseOnly() const { return Read(account_elements::LowerCaseOnly); }
    bool Get_PasDeCheckBox() const { return Read(account_elements::PasDeCheckBox); }
    bool Get_envoyermail() const { return Read(account_elements::envoyermail); }
    bool Get_MailSMTPAuth() const { return Read(account_elements::MailSMTPAuth); }
    QString Get_langue() const { return Read(account_elements::langue); }
    QString Get_motdepasseglobal() const;
    // Read with the service domain appended, even to an empty name.
    QString Get_server() const;
    QString Get_login() const;
    QString Get_motdepasseserveur() const;
    QString Get_motdepassecryptage() const;
    int Get_AttemptsMax() const { return Read(account_elements::AttemptsMax); }
    int Get_AttemptsDeleay() const { return Read(account_elements::AttemptsDeleay); }
    int Get_MaxUpload() const { return Read(account_elements::MaxUpload); }

    void Set_nom(const QString &value) { Write(account_elements::nom, value); }
    void Set_lanceravecwindows(bool value) { Write(account_elements::lanceravecwindows, value); }
    void Set_VerifierMAJ(bool value) { Write(account_elements::VerifierMAJ, value); }
    void Set_PWDSaved(bool value) { Write(account_elements::PWDSaved, value); }
    void Set_LowerCaseOnly(bool value) { Write(account_elements::LowerCaseOnly, value); }
    void Set_PasDeCheckBox(bool value) { Write(account_elements::PasDeCheckBox, value); }
    void Set_envoyermail(bool value) { Write(account_elements::envoyermail, value); }
    void Set_MailSMTPAuth(bool value) { Write(account_elements::MailSMTPAuth, value); }
    void Set_langue(const QString &value) { Write(account_elements::langue, value); }
    // Sealed setters raise ESealRefused, storing nothing, without a usable
    // settings key or for a character outside Windows-1252.
    void Set_motdepasseglobal(const QString &value)
    {
        WriteSealed(account_elements::motdepasseglobal, value);
    }
    // Stores the first label only.
    void Set_server(const QString &value);
    void Set_login(const QString &value) { Write(account_elements::login, value); }
    void Set_motdepasseserveur(const QString &value)
    {
        WriteSealed(account_elements::motdepasseserveur, value);
    }
    void Set_mailserver(const QString &value) { Write(account_elements::mailserver, value); }
    void Set_maildestinataire(const QString &value) { Write(account_elements::maildestinataire, value); }
    void Set_mailexpediteur(const QString &value) { Write(account_elements::mailexpediteur, value); }
    void Set_MailSMTPUser(const QString &value) { Write(account_elements::MailSMTPUser, value); }
    void Set_MailSMTPPassword(const QString &value)
    {
        WriteSealed(account_elements::MailSMTPPassword, value);
    }
    void Set_motdepassecryptage(const QString &value)
    {
        WriteSealed(account_elements::motdepassecryptage, value);
    }
    void Set_AttemptsMax(int value) { Write(account_elements::AttemptsMax, value); }
    void Set_AttemptsDeleay(int value) { Write(account_elements::AttemptsDeleay, value); }
    void Set_MaxUpload(int value) { Write(account_elements::MaxUpload, value); }
    int Get_compression() const { return Read(account_elements::compression); }
    void Set_compression(int value) { Write(account_elements::compression, value); }
    QString Get_mailserver() const { return Read(account_elements::mailserver); }
    QString Get_maildestinataire() const { return Read(account_elements::maildestinataire); }
    QString Get_mailexpediteur() const { return Read(account_elements::mailexpediteur); }
    QString Get_MailSMTPUser() const { return Read(account_elements::MailSMTPUser); }
    QString Get_MailSMTPPassword() const { return ReadSealed(account_elements::MailSMTPPassword); }
};

class TXMLUsersType : public TXMLNodeCollection {
public:
    TXMLUsersType(std::shared_ptr<XmlDocument> document, QDomElement element,
                  std::shared_ptr<const SettingsContext> context);

    TXMLUserType Get_User(int index) const { return Bind(ItemElement(index)); }
    TXMLUserType Add() const { return Bind(AddItem()); }
    TXMLUserType Insert(int index) const { return Bind(InsertItem(index)); }

private:
    TXMLUserType Bind(QDomElement element) const
    {
        return TXMLUserType(Document(), std::move(element), context_);
    }

    std::shared_ptr<const SettingsContext> context_;
};

class TXMLConfMultType : public TXMLSealedNode {
public:
    TXMLConfMultType(std::shared_ptr<XmlDocument> document, std::shared_ptr<const SettingsContext> context);

    int Get_SocksType() const { return Read(account_elements::SocksType); }
    QString Get_SocksServer() const { return Read(account_elements::SocksServer); }
    int Get_SocksPort() const { return Read(account_elements::SocksPort); }
    bool Get_SocksAuth() const { return Read(account_elements::SocksAuth); }
    QString Get_SocksUserName() const { return Read(account_elements::SocksUserName); }
    QString Get_SocksPassword() const;
    int Get_Port() const { return Read(account_elements::Port); }
    bool Get_ImportConfig() const { return Read(account_elements::ImportConfig); }

    void Set_SocksType(int value) { Write(account_elements::SocksType, value); }
    void Set_SocksServer(const QString &value) { Write(account_elements::SocksServer, value); }
    void Set_SocksPort(int value) { Write(account_elements::SocksPort, value); }
    void Set_SocksAuth(bool value) { Write(account_elements::SocksAuth, value); }
    void Set_SocksUserName(const QString &value) { Write(account_elements::SocksUserName, value); }
    // Sealed as a pair; raises ESealRefused without a usable settings key.
    void Set_SocksPassword(const QString &value) { WriteSealed(account_elements::SocksPassword, value); }
    void Set_Port(int value) { Write(account_elements::Port, value); }
    void Set_ImportConfig(bool value) { Write(account_elements::ImportConfig, value); }

    void Set_Active(int value) { Write(account_elements::Active, value); }
    // Not bounded by the number of accounts.
    int Get_Active() const { return Read(account_elements::Active); }
    TXMLUsersType Get_Users() const;

    // Owner-only: the document holds sealed passwords. Raises EFileWrite.
    void SaveTo(const QString &path) const;
};

using IXMLConfMultType = std::shared_ptr<TXMLConfMultType>;

// Raises EXmlDocument for a missing or malformed file or a root other than "config".
IXMLConfMultType LoadConfMult(const QString &path, std::shared_ptr<const SettingsContext> context);
IXMLConfMultType NewConfMult(std::shared_ptr<const SettingsContext> context);
// A malformed file is renamed aside first (see LoadOrCreateXmlDocument).
IXMLConfMultType LoadOrNewConfMult(const QString &path, std::shared_ptr<const SettingsContext> context);

} // namespace talvo
