/*
 * Sets the working settings' server, then gives each account whose login matches exactly the value
 * the settings read back, not the raw argument; nothing is saved.
 */
#include "lookup/server_store.h"

namespace talvo {

void StoreLookedUpServer(const QString &server, TXMLConfigType &config, const TXMLConfMultType &accounts)
{
    config.Set_server(server);
    const QString login = config.Get_login();
    const TXMLUsersType users = accounts.Get_Users();
    for (int i = 0; i < users.Count(); ++i) {
        TXMLUserType user = users.Get_User(i);
        if (user.Get_login() == login) {
            user.Set_server(config.Get_server());
        }
    }
}

} // namespace talvo
