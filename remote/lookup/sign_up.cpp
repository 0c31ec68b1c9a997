/*
 * Validates sign-up fields, builds the percent-encoded form for the sign-up page and turns the
 * page's reply into an outcome. The reply is first cleaned by XmlFromReplyText and then parsed. An
 * "errno" anywhere in it decides the kind of failure; otherwise the account fields are read.
 */
#include "lookup/sign_up.h"

#include "lookup/lookup_reply.h"
#include "lookup/web_form.h"

#include "xml/xml_search.h"

#include <QDomDocument>

namespace talvo {
namespace {

constexpr qsizetype kMinimumPasswordLength = 6;

// A field may be an element or an attribute of that name; one that is missing yields nullopt, so
// the outcome's optionals stay empty.
std::optional<QString> FieldText(const QDomDocument &reply, const QString &name)
{
    const QDomNode node = FindXmlNode(reply, name);
    if (node.isNull())
        return std::nullopt;
    return node.isAttr() ? node.toAttr().value() : node.toElement().text();
}

SignUpOutcome::Result ErrorResult(const QString &errNo)
{
    // Blanks are trimmed first, so " 1 " gives MailTaken; text that is not a number converts to 0
    // and falls to OtherError.
    switch (errNo.trimmed().toInt()) {
    case 1:
        return SignUpOutcome::Result::MailTaken;
    case 2:
        return SignUpOutcome::Result::CreationFailed;
    default:
        return SignUpOutcome::Result::OtherError;
    }
}

} // namespace

QUrl SignUpUrl(const ServiceEndpoint &endpoint)
{
    return endpoint.webRoot.resolved(QUrl(QStringLiteral("secure_demo.php")));
}

SignUpInput CheckSignUpInput(const SignUpFields &fields)
{
    // Length counts UTF-16 units; the password is checked before the mail, so input with both
    // faults reports PasswordTooShort.
    if (fields.password.size() < kMinimumPasswordLength)
        return SignUpInput::PasswordTooShort;
    if (!fields.email.contains(u'@') || !fields.email.contains(u'.'))
        return SignUpInput::BadMail;
    return SignUpInput::Acceptable;
}

QByteArray SignUpFormBody(const SignUpFields &fields, const QString &applicationKey)
{
    // The page expects the first field without the leading "&".
    return FormField("nom", fields.name).mid(1) + FormField("prenom", fields.firstName) +
           FormField("email", fields.email) + FormField("tel", fields.telephone) +
           FormField("password", fields.password) + FormField("key", applicationKey);
}

SignUpOutcome ReadSignUpReply(const QString &text)
{
    const QString xml = XmlFromReplyText(text);
    // Nothing left after the clean-up keeps the default result, NoText.
    if (xml.isEmpty())
        return {};
    QDomDocument reply;
    SignUpOutcome outcome;
    if (!ParseReply(reply, xml, &outcome.parserMessage)) {
        outcome.result = SignUpOutcome::Result::Malformed;
        return outcome;
    }
    // An "errno" wins even when the reply also holds account fields.
    if (const auto errNo = FieldText(reply, QStringLiteral("errno"))) {
        outcome.result = ErrorResult(*errNo);
        return outcome;
    }
    outcome.result = SignUpOutcome::Result::Created;
    outcome.login = FieldText(reply, QStringLiteral("login"));
    outcome.password = FieldText(reply, QStringLiteral("mdp"));
    outcome.server = FieldText(reply, QStringLiteral("serveur"));
    return outcome;
}

} // namespace talvo
