/*
 * Builds in-memory working settings and accounts documents for the lookup tests, each with its own
 * context made from the built-in secrets and a default locale.
 */
#include "lookup_test_documents.h"

#include "bindings/settings_context.h"

namespace talvo::testing_support {

std::shared_ptr<const SettingsContext> PlainContext()
{
    const SecretSettings secrets = SecretSettings::BuiltIn();
    return std::make_shared<const SettingsContext>(
        SettingsContext{secrets.Key(), secrets.defaultSocksPassword, TextLocale{}, nullptr});
}

IXMLConfigType WorkingSettings(const QString &login, const QString &server)
{
    IXMLConfigType config = NewConfig(PlainContext());
    config->Set_login(login);
    config->Set_server(server);
    return config;
}

IXMLConfMultType Accounts(const std::vector<std::pair<QString, QString>> &loginsAndServers)
{
    IXMLConfMultType accounts = NewConfMult(PlainContext());
    for (const auto &[login, server] : loginsAndServers) {
        // "nom" is set to the login too, so each account's name equals its login.
        TXMLUserType user = accounts->Get_Users().Add();
        user.Set_nom(login);
        user.Set_login(login);
        user.Set_server(server);
    }
    return accounts;
}

} // namespace talvo::testing_support
