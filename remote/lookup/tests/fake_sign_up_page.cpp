/*
 * Builds the fake web interface's answer for each kind of sign-up reply.
 */
#include "fake_sign_up_page.h"

namespace talvo::testing_support {

FakeServiceWeb::Answer SignUpAnswer(SignUpReplyKind kind, const CreatedAccount &account)
{
    FakeServiceWeb::Answer answer;
    switch (kind) {
    case SignUpReplyKind::Created:
        // Values are HTML-escaped, so a login holding "<" or "&" still gives well-formed XML.
        answer.body = "<?xml version=\"1.0\"?><inscription><login>" + account.login.toHtmlEscaped().toUtf8() +
                      "</login><mdp>" + account.password.toHtmlEscaped().toUtf8() + "</mdp><serveur>" +
                      account.server.toHtmlEscaped().toUtf8() + "</serveur></inscription>";
        break;
    case SignUpReplyKind::MailTaken:
        answer.body = "<inscription><errno>1</errno></inscription>";
        break;
    case SignUpReplyKind::Failed:
        answer.body = "<inscription><errno>2</errno></inscription>";
        break;
    case SignUpReplyKind::Malformed:
        // The unclosed element makes the reply fail to parse.
        answer.body = "<inscription><login>";
        break;
    case SignUpReplyKind::NoAnswer:
        // A silent answer keeps the connection open and sends nothing.
        answer.silent = true;
        break;
    }
    return answer;
}

} // namespace talvo::testing_support
