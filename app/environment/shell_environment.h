#pragma once
// What the main window works on: the working settings, the accounts
// document and the services around them. The program builds it over the
// data module (datas_services.h); tests build it over their own documents
// and peers. Every member is used on the user-interface thread only.

#include "accounts/accounts_document.h"
#include "config/config_document.h"
#include "lookup/lookup_outcome.h"
#include "session/sftp_tool.h"
#include "worker/job_table.h"

#include <functional>

namespace talvo {

class TDatas;

// Starts the server lookup of the working settings' login; `done` runs later
// on the same thread with its outcome, once. A server it finds is stored in
// the working settings and in the accounts of that login.
using TLookupStarter = std::function<void(std::function<void(const LookupOutcome &)> done)>;

// Starts the server lookup of `login`; `done` runs later on the same thread
// with its outcome, once. Nothing is stored: the account being added or
// tested takes the server it finds, never the active account.
using TLoginLookupStarter =
    std::function<void(const QString &login, std::function<void(const LookupOutcome &)> done)>;

struct TShellEnvironment {
    IXMLConfigType settings;
    IXMLConfMultType accounts;
    std::function<void()> saveAccounts;
    // Copies the active account ("Active") into the working settings.
    std::function<void()> activateAccount;
    // Everything a session needs but its settings: known hosts, resolved
    // address, the wait between attempts.
    std::function<TSessionContext()> sessionContext;
    // The working places of a new worker, read from the working settings.
    std::function<TJobPlaces()> jobPlaces;
    TLookupStarter lookupServer;
    // A login lookup of its own for each window that asks: a new start
    // abandons only that window's previous lookup, never another window's.
    std::function<TLoginLookupStarter()> newLoginLookup;
    TJobTable jobs;
    TDatas *datas = nullptr;
    // What the copy to a removable drive takes: the accounts document and
    // the program's own file.
    QString accountsFile;
    QString programFile;
    // The settings document, which the settings dialog names beside the
    // accounts document.
    QString settingsFile;
};

// The "nom" of every account, in document order.
QStringList AccountNames(const TXMLConfMultType &accounts);

// Copies the working settings' saved password and its flag into every
// account of the same login (exact comparison), then saves the accounts.
void StoreSavedPassword(const TShellEnvironment &environment);

} // namespace talvo
