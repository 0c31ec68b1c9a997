#pragma once
// The replies the fake web interface gives to the sign-up page.

#include "fake_service_web.h"

#include <QString>

namespace talvo::testing_support {

inline constexpr char kSignUpPath[] = "/secure_demo.php";

enum class SignUpReplyKind {
    Created,    // "login", "mdp" and "serveur" of the new account
    MailTaken,  // "errno" 1
    Failed,     // "errno" 2
    Malformed,  // not XML
    NoAnswer,   // the connection stays open and nothing comes
};

struct CreatedAccount {
    QString login;
    QString password;
    QString server;
};

FakeServiceWeb::Answer SignUpAnswer(SignUpReplyKind kind, const CreatedAccount &account = {});

} // namespace talvo::testing_support
