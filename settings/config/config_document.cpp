/*
 * Holds the config-document accessors that do more than a plain element read, plus the save and
 * the factories. Each factory wraps an XmlDocument whose root is "config" in a shared
 * TXMLConfigType. Sealed password getters catch any std::exception from ReadSealed and return
 * either empty or a per-user registry value through Context().RegistryFallback. The server name
 * passes through Context().serverNaming both ways: Stored on write and Address on read.
 */
#include "config/config_document.h"

namespace talvo {
namespace {

// The one root name for loading, creating and load-or-create, so all three factories agree on the
// document's root.
const QString kRootName = QStringLiteral("config");

} // namespace

TXMLConfigType::TXMLConfigType(std::shared_ptr<XmlDocument> document,
                               std::shared_ptr<const SettingsContext> context)
    : TXMLSealedNode(document, document->Root(), std::move(context))
{
}

QString TXMLConfigType::Get_motdepasseglobal() const
{
    try {
        // Any failure to read the sealed value gives an empty string; this password has no
        // per-user store fall-back.
        return ReadSealed(config_elements::motdepasseglobal);
    } catch (const std::exception &) {
        return {};
    }
}

QString TXMLConfigType::Get_server() const
{
    const QString stored = Read(config_elements::server);
    // An empty stored name stays empty instead of being passed to serverNaming.Address.
    return stored.isEmpty() ? stored : Context().serverNaming.Address(stored);
}

QString TXMLConfigType::Get_login() const
{
    const XmlText text = ReadChildText(QString::fromLatin1(config_elements::login.name));
    // Only the Unreadable state goes to the per-user store; any other state returns whatever text
    // the element holds.
    if (text.state == XmlText::State::Unreadable) {
        return Context().RegistryFallback(&TPourBaseDeRegistre::ReadUser);
    }
    return text.text;
}

QString TXMLConfigType::Get_motdepasseserveur() const
{
    try {
        return ReadSealed(config_elements::motdepasseserveur);
    } catch (const std::exception &) {
        // Unlike the global and mail passwords, a failed read here falls back to the per-user
        // store.
        return Context().RegistryFallback(&TPourBaseDeRegistre::ReadPassword);
    }
}

QString TXMLConfigType::Get_motdepassecryptage() const
{
    try {
        return ReadSealed(config_elements::motdepassecryptage);
    } catch (const std::exception &) {
        return Context().RegistryFallback(&TPourBaseDeRegistre::ReadCrypt);
    }
}

TXMLTachesType TXMLConfigType::Get_taches() const
{
    return TXMLTachesType(Document(), ChildElement(QStringLiteral("taches")), Locale());
}

int TXMLConfigType::Get_TypeCrypt() const
{
    const int value = Read(config_elements::TypeCrypt);
    // Only 128 and 256 pass through; a stored 192 or 0, for example, reads as 128, the same as the
    // element's default.
    return value == 128 || value == 256 ? value : 128;
}

QString TXMLConfigType::Get_SocksPassword() const
{
    const XmlText text = ReadChildText(QString::fromLatin1(config_elements::SocksPassword.name));
    // Without a value the default comes from the settings context, not from the element's empty
    // default.
    return text.HasValue() ? text.text : Context().defaultSocksPassword;
}

QString TXMLConfigType::Get_MailSMTPPassword() const
{
    try {
        return ReadSealed(config_elements::MailSMTPPassword);
    } catch (const std::exception &) {
        return {};
    }
}

void TXMLConfigType::Set_server(const QString &value)
{
    Write(config_elements::server, Context().serverNaming.Stored(value));
}

void TXMLConfigType::SaveTo(const QString &path) const
{
    // Saved with FileSecrecy::Secret because the document holds sealed passwords.
    Document()->SaveTo(path, FileSecrecy::Secret);
}

IXMLConfigType LoadConfig(const QString &path, std::shared_ptr<const SettingsContext> context)
{
    return std::make_shared<TXMLConfigType>(XmlDocument::Load(path, kRootName), std::move(context));
}

IXMLConfigType NewConfig(std::shared_ptr<const SettingsContext> context)
{
    return std::make_shared<TXMLConfigType>(XmlDocument::Create(kRootName), std::move(context));
}

IXMLConfigType LoadOrNewConfig(const QString &path, std::shared_ptr<const SettingsContext> context)
{
    return std::make_shared<TXMLConfigType>(LoadOrCreateXmlDocument(path, kRootName), std::move(context));
}

IXMLConfigType CreateDefaultConfig(const QString &path, const QString &languageCode,
                                   std::shared_ptr<const SettingsContext> context)
{
    IXMLConfigType config = NewConfig(std::move(context));
    try {
        // 256 is written explicitly, so a new config differs from the element default of 128.
        config->Set_TypeCrypt(256);
        config->Set_lanceravecwindows(true);
        config->Set_langue(languageCode);
        // The sealed setters can raise ESealRefused. Any throw skips the remaining setters and
        // SaveTo, and the config is still returned.
        config->Set_motdepasseglobal({});
        config->Set_server({});
        config->Set_login({});
        config->Set_motdepasseserveur({});
        config->Set_motdepassecryptage({});
        config->Set_compression(1);
        config->Set_envoyermail(false);
        config->Set_mailserver(QStringLiteral("smtp."));
        config->Set_maildestinataire({});
        config->Set_Port(80);
        config->SaveTo(path);
    } catch (const std::exception &) {
        // A first start goes on with what was set; the next save retries.
    }
    return config;
}

} // namespace talvo
