#pragma once
// Opening an account at the service from the program: what the user typed
// is checked, posted to the sign-up page, and the reply read. The window
// shows the messages and stores what a success gives.

#include "lookup/service_endpoint.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace talvo {

// The sign-up page "secure_demo.php" at the service's web root.
QUrl SignUpUrl(const ServiceEndpoint &endpoint);

struct SignUpFields {
    QString name;
    QString firstName;
    QString email;
    QString telephone;
    QString password; // a secret: never logged
};

enum class SignUpInput {
    Acceptable,
    PasswordTooShort, // fewer than 6 characters; looked at before the e-mail
    BadMail,          // no "@" or no "."
};

SignUpInput CheckSignUpInput(const SignUpFields &fields);

// "nom=" + name + "&prenom=" + ... + "&password=" + password + "&key=" + key,
// every value percent-encoded so that none can split the form.
QByteArray SignUpFormBody(const SignUpFields &fields, const QString &applicationKey);

struct SignUpOutcome {
    enum class Result {
        Created,        // no "errno": the fields below hold what the reply gave
        MailTaken,      // "errno" 1
        CreationFailed, // "errno" 2
        OtherError,     // any other "errno": nothing is shown
        Malformed,      // not XML: `parserMessage` says why
        NoText,         // an empty reply
    };
    Result result = Result::NoText;
    QString parserMessage;
    // "login", "mdp" and "serveur" when the reply holds them.
    std::optional<QString> login;
    std::optional<QString> password;
    std::optional<QString> server;
};

// Elements are found by name anywhere in the reply; a reply shown the way a
// browser shows XML is cleaned first, as the lookup's is.
SignUpOutcome ReadSignUpReply(const QString &text);

} // namespace talvo
