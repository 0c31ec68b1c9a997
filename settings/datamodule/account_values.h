#pragma once
// The values an account carries between the accounts document and the
// working settings, in both directions: activating an account copies them
// from its "User" into the settings, importing the backup program's account
// copies them the other way. Sealed passwords are opened by the getter and
// sealed again by the setter, which raises ESealRefused without a usable key.

#include "accounts/accounts_document.h"
#include "config/config_document.h"

namespace talvo {

template <class From, class To> void CopyAccountValues(const From &from, To &to)
{
    to.Set_lanceravecwindows(from.Get_lanceravecwindows());
    to.Set_server(from.Get_server());
    to.Set_motdepasseglobal(from.Get_motdepasseglobal());
    to.Set_motdepasseserveur(from.Get_motdepasseserveur());
    to.Set_motdepassecryptage(from.Get_motdepassecryptage());
    to.Set_AttemptsMax(from.Get_AttemptsMax());
    to.Set_AttemptsDeleay(from.Get_AttemptsDeleay());
    to.Set_login(from.Get_login());
    to.Set_langue(from.Get_langue());
    to.Set_compression(from.Get_compression());
    to.Set_MaxUpload(from.Get_MaxUpload());
}

// The proxy settings that all accounts share.
void CopyProxySettings(const TXMLConfMultType &accounts, TXMLConfigType &config);

} // namespace talvo
