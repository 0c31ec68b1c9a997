/*
 * Implements the accounts-document accessors that need more than a plain read or write, along with
 * the root node, its "Users" collection and the load, create and save functions. When a stored
 * value cannot be read, the server, login, server password and encryption password fall back to
 * the registry through the settings context. The global password falls back to an empty text
 * instead, and the proxy password to the context's default. Each document built here has "config"
 * as its root.
 */
#include "accounts/accounts_document.h"

namespace talvo {
namespace {

// The root name is checked by Load and written by Create and LoadOrCreateXmlDocument.
const QString kRootName = QStringLiteral("config");

} // namespace

QString TXMLUserType::Get_motdepasseglobal() const
{
    // Any exception from ReadSealed gives an empty text here, with no registry fallback, unlike
    // the other passwords.
    try {
        return ReadSealed(account_elements::motdepasseglobal);
    } catch (const std::exception &) {
        return {};
    }
}

QString TXMLUserType::Get_server() const
{
    const XmlText text = ReadChildText(QString::fromLatin1(account_elements::server.name));
    // Only an Unreadable text goes to the registry. Any other state, an empty text included, goes
    // through Address, which appends the service domain.
    if (text.state == XmlText::State::Unreadable) {
        return Context().RegistryFallback(&TPourBaseDeRegistre::ReadServeur);
    }
    return Context().serverNaming.Address(text.text);
}

QString TXMLUserType::Get_login() const
{
    const XmlText text = ReadChildText(QString::fromLatin1(account_elements::login.name));
    // The same fallback as the server, but the text is returned exactly as stored.
    if (text.state == XmlText::State::Unreadable) {
        return Context().RegistryFallback(&TPourBaseDeRegistre::ReadUser);
    }
    return text.text;
}

QString TXMLUserType::Get_motdepasseserveur() const
{
    try {
        return ReadSealed(account_elements::motdepasseserveur);
    } catch (const std::exception &) {
        // An unreadable or refused sealed value is read from the registry instead of raising.
        return Context().RegistryFallback(&TPourBaseDeRegistre::ReadPassword);
    }
}

QString TXMLUserType::Get_motdepassecryptage() const
{
    try {
        return ReadSealed(account_elements::motdepassecryptage);
    } catch (const std::exception &) {
        return Context().RegistryFallback(&TPourBaseDeRegistre::ReadCrypt);
    }
}

void TXMLUserType::Set_server(const QString &value)
{
    // Stored keeps only the first label, and Get_server puts the domain back through Address on
    // reading.
    Write(account_elements::server, Context().serverNaming.Stored(value));
}

// Items are "User" elements under the given element. The context is kept so that each item bound
// later shares it.
TXMLUsersType::TXMLUsersType(std::shared_ptr<XmlDocument> document, QDomElement element,
                             std::shared_ptr<const SettingsContext> context)
    : TXMLNodeCollection(std::move(document), std::move(element), context->locale, QStringLiteral("User")),
      context_(std::move(context))
{
}

TXMLConfMultType::TXMLConfMultType(std::shared_ptr<XmlDocument> document,
                                   std::shared_ptr<const SettingsContext> context)
    : TXMLSealedNode(document, document->Root(), std::move(context))
{
}

QString TXMLConfMultType::Get_SocksPassword() const
{
    // Stays empty when ReadSealed raises, so an unreadable password and an empty one both give
    // defaultSocksPassword.
    QString password;
    try {
        password = ReadSealed(account_elements::SocksPassword);
    } catch (const std::exception &) {
        // Unreadable: the default below.
    }
    return password.isEmpty() ? Context().defaultSocksPassword : password;
}

TXMLUsersType TXMLConfMultType::Get_Users() const
{
    // Each call builds a new view over the same document and context.
    return TXMLUsersType(Document(), ChildElement(QStringLiteral("Users")), SharedContext());
}

void TXMLConfMultType::SaveTo(const QString &path) const
{
    // Saved owner-only because the document holds sealed passwords.
    Document()->SaveTo(path, FileSecrecy::Secret);
}

IXMLConfMultType LoadConfMult(const QString &path, std::shared_ptr<const SettingsContext> context)
{
    // Raises for a missing or malformed file, or for a root other than "config".
    return std::make_shared<TXMLConfMultType>(XmlDocument::Load(path, kRootName), std::move(context));
}

IXMLConfMultType NewConfMult(std::shared_ptr<const SettingsContext> context)
{
    return std::make_shared<TXMLConfMultType>(XmlDocument::Create(kRootName), std::move(context));
}

IXMLConfMultType LoadOrNewConfMult(const QString &path, std::shared_ptr<const SettingsContext> context)
{
    // A malformed file is renamed aside and a new "config" document takes its place.
    return std::make_shared<TXMLConfMultType>(LoadOrCreateXmlDocument(path, kRootName), std::move(context));
}

} // namespace talvo
