/*
 * Reads the account names from the accounts document. It also copies the working settings' saved
 * password and its flag into each account whose login matches, then saves through the
 * environment's saveAccounts callback.
 */
#include "environment/shell_environment.h"

namespace talvo {

QStringList AccountNames(const TXMLConfMultType &accounts)
{
    QStringList names;
    const TXMLUsersType users = accounts.Get_Users();
    for (int i = 0; i < users.Count(); ++i)
        names << users.Get_User(i).Get_nom();
    return names;
}

void StoreSavedPassword(const TShellEnvironment &environment)
{
    const TXMLConfigType &settings = *environment.settings;
    const TXMLUsersType users = environment.accounts->Get_Users();
    for (int i = 0; i < users.Count(); ++i) {
        TXMLUserType user = users.Get_User(i);
        if (user.Get_login() != settings.Get_login())
            continue;
        user.Set_motdepasseserveur(settings.Get_motdepasseserveur());
        user.Set_PWDSaved(settings.Get_PWDSaved());
    }
    // The save runs even when no account matched the login.
    environment.saveAccounts();
}

} // namespace talvo
