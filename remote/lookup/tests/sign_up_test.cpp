/*
 * Tests the sign-up path from end to end. It covers checking the typed fields, building the form
 * body and placing the sign-up page under the web root. It also covers reading the service's XML
 * reply into a SignUpOutcome, with a result and, on success, the account's login, password and
 * server.
 */
#include "lookup/sign_up.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace talvo {
namespace {

// Only the password and the address vary; the fixed name, first name and phone keep the checks on
// those two fields.
SignUpFields Typed(const QString &password, const QString &email)
{
    return {u"Dupont"_s, u"Jean"_s, email, u"0102030405"_s, password};
}

TEST(CheckSignUpInput, LooksAtThePasswordLengthBeforeTheMail)
{
    const struct {
        const char *password;
        const char *email;
        SignUpInput expected;
    } cases[] = {
        {"abcde", "pas-une-adresse", SignUpInput::PasswordTooShort},
        {"", "jean@exemple.fr", SignUpInput::PasswordTooShort},
        {"abcdef", "jean@exemple.fr", SignUpInput::Acceptable},
        {"abcdef", "jean@exemple", SignUpInput::BadMail},
        {"abcdef", "jean.exemple.fr", SignUpInput::BadMail},
        {"abcdef", "", SignUpInput::BadMail},
        {"abcdefgh", "a@b.c", SignUpInput::Acceptable},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CheckSignUpInput(Typed(QString::fromUtf8(c.password), QString::fromUtf8(c.email))), c.expected)
            << c.password << " / " << c.email;
    }
}

TEST(SignUpFormBody, HoldsTheSixFieldsInOrderAndNoValueSplitsTheForm)
{
    // Each value holds &, =, + or a space, so the expected body shows them percent-encoded. The
    // password text contains key=X, yet the form must still hold a single key.
    const SignUpFields fields{u"Du&pont"_s, u"Jean=Luc"_s, u"jean@exemple.fr"_s, u"+33 1"_s, u"abc&key=X"_s};
    const QByteArray body = SignUpFormBody(fields, u"TALVOEXP"_s);
    EXPECT_EQ(body, "nom=Du%26pont&prenom=Jean%3DLuc&email=jean%40exemple.fr&tel=%2B33%201"
                    "&password=abc%26key%3DX&key=TALVOEXP");
    // Parsing the body back proves that exactly one key item exists and that the password decodes
    // to its typed text.
    const QUrlQuery form(QString::fromLatin1(body));
    EXPECT_EQ(form.allQueryItemValues(u"key"_s), QStringList{u"TALVOEXP"_s});
    EXPECT_EQ(form.queryItemValue(u"password"_s, QUrl::FullyDecoded), u"abc&key=X"_s);
}

TEST(SignUpUrl, IsTheSignUpPageAtTheWebRoot)
{
    // The page name secure_demo.php is appended to the web root's path.
    EXPECT_EQ(SignUpUrl({QUrl(u"https://127.0.0.1:4431/"_s), u"K"_s}), QUrl(u"https://127.0.0.1:4431/secure_demo.php"_s));
}

TEST(ReadSignUpReply, TellsEachKindOfReply)
{
    using Result = SignUpOutcome::Result;
    // An errno of 1 means the address is taken and 2 that creation failed. Spaces around the
    // number are accepted, and any other number is OtherError even when a login follows. A login
    // found anywhere gives Created, even with text before the root element. An unclosed element
    // and nesting 300 levels deep are both Malformed.
    const struct {
        const char *name;
        QString text;
        Result expected;
    } cases[] = {
        {"errno 1", u"<reponse><errno>1</errno></reponse>"_s, Result::MailTaken},
        {"errno 2", u"<reponse><errno> 2 </errno></reponse>"_s, Result::CreationFailed},
        {"errno 7", u"<reponse><errno>7</errno><login>x</login></reponse>"_s, Result::OtherError},
        {"malformed", u"<reponse><login>x</reponse>"_s, Result::Malformed},
        {"empty", QString(), Result::NoText},
        {"created", u"<reponse><a><login>jd</login></a><mdp>s3cret</mdp><serveur>sftp4.ex</serveur></reponse>"_s,
         Result::Created},
        {"browser view", u"Header line\n- <reponse>\n  <login>jd</login>\n</reponse>\n"_s, Result::Created},
        {"nested deeper than replies go", u"<a>"_s.repeated(300) + u"<login>jd</login>"_s + u"</a>"_s.repeated(300),
         Result::Malformed},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ReadSignUpReply(c.text).result, c.expected) << c.name;
    }
}

TEST(ReadSignUpReply, GivesTheAccountOfASuccessAndNothingOfAFailure)
{
    // The login is found even nested inside another element. The password comes from mdp and the
    // server from serveur.
    const SignUpOutcome created =
        ReadSignUpReply(u"<reponse><a><login>jd</login></a><mdp>s3cret</mdp><serveur>sftp4.ex</serveur></reponse>"_s);
    EXPECT_EQ(created.login, u"jd"_s);
    EXPECT_EQ(created.password, u"s3cret"_s);
    EXPECT_EQ(created.server, u"sftp4.ex"_s);

    // Fields absent from the reply stay unset rather than empty.
    const SignUpOutcome partial = ReadSignUpReply(u"<reponse><login>jd</login></reponse>"_s);
    EXPECT_FALSE(partial.password.has_value());
    EXPECT_FALSE(partial.server.has_value());

    // An errno makes the reply a refusal, so its login is dropped.
    const SignUpOutcome refused = ReadSignUpReply(u"<reponse><errno>1</errno><login>jd</login></reponse>"_s);
    EXPECT_FALSE(refused.login.has_value());

    // An unclosed root element leaves a parser message describing the failure.
    const SignUpOutcome malformed = ReadSignUpReply(u"<reponse>"_s);
    EXPECT_FALSE(malformed.parserMessage.isEmpty());
}

} // namespace
} // namespace talvo
