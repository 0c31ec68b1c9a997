/*
 * Runs one server lookup as a chain of asynchronous steps. Start or StartFor store the callback
 * and the login to ask for. Probe checks that the lookup address answers, Post sends the form,
 * Apply turns the reply into an outcome and may store the server, and Finish hands the outcome to
 * the callback once. The web callbacks capture `this`, so the object has to stay alive until done
 * has run.
 */
#include "lookup/server_lookup.h"

#include "lookup/lookup_reply.h"
#include "lookup/server_store.h"
#include "lookup/web_form.h"

#include "catalogue/global_messages.h"
#include "datamodule/text_helpers.h"

#include <utility>

namespace talvo {
namespace {

LookupOutcome UnreachableOutcome(const QUrl &address)
{
    const QString host = UrlHost(address.toString());
    return {LookupResult::Unreachable,
            Messages()->strsErreurConnectionImpossible + QStringLiteral(" [") + host + u']',
            {},
            {}};
}

} // namespace

// Three form fields: the login, the application key, and a fixed "source".
QByteArray LookupFormBody(const QString &login, const QString &applicationKey)
{
    return FormField("login", login) + FormField("key", applicationKey) +
           FormField("source", QStringLiteral("logiciel"));
}

ServerLookup::ServerLookup(ServiceEndpoint endpoint, WebClientOptions options, IXMLConfigType config,
                           IXMLConfMultType accounts)
    : endpoint_(std::move(endpoint)), web_(std::move(options)), config_(std::move(config)),
      accounts_(std::move(accounts))
{
}

void ServerLookup::Start(Done done)
{
    done_ = std::move(done);
    // Cleared so a plain Start after a StartFor asks for the configured login again.
    askedLogin_.reset();
    Probe();
}

void ServerLookup::StartFor(const QString &login, Done done)
{
    done_ = std::move(done);
    askedLogin_ = login;
    Probe();
}

void ServerLookup::Probe()
{
    web_.Probe(endpoint_.LookupAddress(), [this](bool reachable) {
        if (reachable) {
            Post();
        } else {
            Finish(UnreachableOutcome(endpoint_.LookupAddress()));
        }
    });
}

void ServerLookup::Post()
{
    // A login given to StartFor takes the place of the configured one.
    web_.PostForm(endpoint_.LookupAddress(), LookupFormBody(askedLogin_.value_or(config_->Get_login()), endpoint_.applicationKey),
                  [this](const WebReply &reply) { Finish(Apply(reply)); });
}

LookupOutcome ServerLookup::Apply(const WebReply &reply)
{
    if (reply.status == WebReply::Status::TimedOut) {
        return {LookupResult::TimedOut, {}, {}, {}};
    }
    // Any status other than Answered or TimedOut yields the default outcome, NoReply.
    if (reply.status != WebReply::Status::Answered) {
        return {};
    }
    LookupOutcome outcome = ReadLookupReply(reply.text);
    // The server is stored only for the configured account's own lookup, and only when the reply
    // named one.
    if (outcome.result == LookupResult::Answered && !outcome.server.isEmpty() && !askedLogin_) {
        StoreLookedUpServer(outcome.server, *config_, *accounts_);
    }
    return outcome;
}

void ServerLookup::Finish(const LookupOutcome &outcome)
{
    // done_ is cleared before the call, so a callback that starts a new lookup sets a fresh done_
    // that is not wiped after it returns.
    const Done done = std::exchange(done_, nullptr);
    done(outcome);
}

} // namespace talvo
