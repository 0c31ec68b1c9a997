/*
 * Implements the account and network rules declared in the header: checks for completeness and
 * storability that decide whether anything may be written, and writers that copy dialog fields
 * into the accounts document and the working settings. The writers check nothing themselves, so
 * callers run EditsComplete and EditsStorable (or NewAccountStorable, NetworkChoiceStorable)
 * first.
 */
#include "options/account_rules.h"

#include "secrets/sealed_text.h"

namespace talvo {

bool EditsComplete(const TAccountEdits &edits)
{
    return !edits.server.isEmpty() && !edits.password.isEmpty() && !edits.pin.isEmpty();
}

bool EditsStorable(const TAccountEdits &edits)
{
    return SealableText(edits.password) && SealableText(edits.pin);
}

void SaveAccountEdits(TXMLUserType &account, const TAccountEdits &edits)
{
    account.Set_server(edits.server);
    // A field exactly equal to its mask ("XXXXXXXX" for the password, one X fewer for the PIN)
    // leaves the stored secret unchanged; the server and passwordSaved are always written.
    if (edits.password != QLatin1String(kPasswordMask))
        account.Set_motdepasseserveur(edits.password);
    if (edits.pin != QLatin1String(kPinMask))
        account.Set_motdepassecryptage(edits.pin);
    account.Set_PWDSaved(edits.passwordSaved);
}

bool LoginShapeValid(const QString &login)
{
    // Only the count of '@' is checked: "a@b" passes, while "ab" and "a@b@c" fail.
    return login.count(QLatin1Char('@')) == 1;
}

bool AccountNameTaken(const TXMLConfMultType &accounts, const QString &login)
{
    const TXMLUsersType users = accounts.Get_Users();
    for (int i = 0; i < users.Count(); ++i) {
        // The comparison is with "nom", which AddAccount sets to the login, and it is exact and
        // case-sensitive.
        if (users.Get_User(i).Get_nom() == login)
            return true;
    }
    return false;
}

bool NewAccountStorable(const TNewAccount &account)
{
    return SealableText(account.password) && SealableText(account.pin);
}

void AddAccount(TXMLConfMultType &accounts, const TNewAccount &account)
{
    const TXMLUsersType users = accounts.Get_Users();
    // With exactly one account and Active at -1, that account is overwritten instead of appending
    // a second; any other count, or an Active of 0 or more, appends a new one.
    TXMLUserType user = users.Count() == 1 && accounts.Get_Active() == -1 ? users.Get_User(0) : users.Add();
    user.Set_server(account.server);
    user.Set_motdepasseserveur(account.password);
    user.Set_motdepassecryptage(account.pin);
    user.Set_login(account.login);
    user.Set_nom(account.login);
    user.Set_PWDSaved(account.passwordSaved);
    user.Set_lanceravecwindows(false);
}

bool NetworkChoiceStorable(const TNetworkChoice &choice)
{
    return !choice.socksAuth || SealableText(choice.socksPassword);
}

void SaveNetworkChoice(TXMLConfMultType &accounts, TXMLConfigType &settings, const TNetworkChoice &choice)
{
    accounts.Set_Port(choice.port);
    accounts.Set_SocksType(choice.socksType);
    settings.Set_SocksType(choice.socksType);
    // With the direct connection (0), the stored proxy server and port stay as they were in both
    // documents; only the type changes.
    if (choice.socksType != 0) {
        accounts.Set_SocksServer(choice.socksServer);
        settings.Set_SocksServer(choice.socksServer);
        accounts.Set_SocksPort(choice.socksPort);
        settings.Set_SocksPort(choice.socksPort);
    }
    accounts.Set_SocksAuth(choice.socksAuth);
    settings.Set_SocksAuth(choice.socksAuth);
    // In the same way, the proxy user name and password are left untouched when authentication is
    // off, while SocksAuth itself is always written.
    if (choice.socksAuth) {
        accounts.Set_SocksUserName(choice.socksUserName);
        settings.Set_SocksUserName(choice.socksUserName);
        accounts.Set_SocksPassword(choice.socksPassword);
        settings.Set_SocksPassword(choice.socksPassword);
    }
}

} // namespace talvo
