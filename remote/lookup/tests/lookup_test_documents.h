#pragma once
// Working settings and accounts documents for the lookup tests, in memory.

#include "accounts/accounts_document.h"
#include "config/config_document.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace talvo::testing_support {

std::shared_ptr<const SettingsContext> PlainContext();
// Working settings holding the login and the server.
IXMLConfigType WorkingSettings(const QString &login, const QString &server);
// One account per (login, server) pair, in order.
IXMLConfMultType Accounts(const std::vector<std::pair<QString, QString>> &loginsAndServers);

} // namespace talvo::testing_support
