/*
 * Copies the six Socks proxy values from the accounts document into the working settings,
 * overwriting whatever the settings held.
 */
#include "datamodule/account_values.h"

namespace talvo {

void CopyProxySettings(const TXMLConfMultType &accounts, TXMLConfigType &config)
{
    config.Set_SocksType(accounts.Get_SocksType());
    config.Set_SocksServer(accounts.Get_SocksServer());
    config.Set_SocksPort(accounts.Get_SocksPort());
    config.Set_SocksAuth(accounts.Get_SocksAuth());
    config.Set_SocksUserName(accounts.Get_SocksUserName());
    config.Set_SocksPassword(accounts.Get_SocksPassword());
}

} // namespace talvo
