#pragma once
// Where a looked-up server is kept: in the working settings and in every
// account of the same login. The documents are not saved here.

#include "accounts/accounts_document.h"
#include "config/config_document.h"

#include <QString>

namespace talvo {

// The working settings' "server" := server (its first label, as stored);
// then every account whose "login" equals the working settings' "login"
// (exactly, letter case included) gets the same server.
void StoreLookedUpServer(const QString &server, TXMLConfigType &config, const TXMLConfMultType &accounts);

} // namespace talvo
