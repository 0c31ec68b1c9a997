#pragma once
// The rules behind the settings dialog and the add-account dialog, kept out
// of the widgets: what the password masks mean, which logins are accepted,
// and how an account and the network choice are written.

#include "accounts/accounts_document.h"
#include "config/config_document.h"

#include <QString>

namespace talvo {

// Shown in place of the stored password and PIN; a field still holding its
// mask when saved keeps the stored value. The PIN's is one character shorter.
inline constexpr char kPasswordMask[] = "XXXXXXXX";
inline constexpr char kPinMask[] = "XXXXXXX";

// What the accounts panel edits of the selected account.
struct TAccountEdits {
    QString server;
    QString password;
    QString pin;
    bool passwordSaved = false;
};

// False when a field is empty: nothing may be written then.
bool EditsComplete(const TAccountEdits &edits);
// False when a password or PIN to be written holds a character that cannot
// be stored (outside Windows-1252): nothing may be written then.
bool EditsStorable(const TAccountEdits &edits);
// Writes the edits into `account`, a field left at its mask excepted.
void SaveAccountEdits(TXMLUserType &account, const TAccountEdits &edits);

// Exactly one "@".
bool LoginShapeValid(const QString &login);
// An account whose "nom" equals `login` exactly.
bool AccountNameTaken(const TXMLConfMultType &accounts, const QString &login);

// What the add-account dialog accepted.
struct TNewAccount {
    QString login;
    QString server;
    QString password;
    QString pin;
    bool passwordSaved = false;
};

// The password and the PIN can both be stored (see EditsStorable).
bool NewAccountStorable(const TNewAccount &account);
// Reuses the only account when "Active" is -1, else appends one; "Active"
// stays as it was. The caller saves the document.
void AddAccount(TXMLConfMultType &accounts, const TNewAccount &account);

// The network panel's choice. `socksType` 0 is the direct connection, 1-3
// SOCKS 4, SOCKS 5 and the web proxy.
struct TNetworkChoice {
    int port = 22;
    int socksType = 0;
    QString socksServer;
    int socksPort = 1080;
    bool socksAuth = false;
    QString socksUserName;
    QString socksPassword;
};

// The proxy password, written only with the authentication, can be stored.
bool NetworkChoiceStorable(const TNetworkChoice &choice);
// The port goes into the accounts document only (the working settings keep
// the port the connection uses); the proxy into both. Unticked
// authentication stores "SocksAuth" false so that it can be turned off.
void SaveNetworkChoice(TXMLConfMultType &accounts, TXMLConfigType &settings, const TNetworkChoice &choice);

} // namespace talvo
