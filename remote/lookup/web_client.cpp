/*
 * Sends the service's requests through one QNetworkAccessManager and turns each ended reply into a
 * completion run later. Probe and PostForm build a request with Request, then hand the reply to
 * Track with a Reader that picks what the caller gets once the reply finishes. Track also arms the
 * single timer and the size cap, and both of these end in StopPending, which records the reason in
 * stopped_ and aborts. That record lets EndedStatus tell a stop from a network failure.
 * Completions are queued on completions_, so Abandon can drop one that has not yet run.
 */
#include "lookup/web_client.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QSslError>
#include <QStringDecoder>

namespace talvo {
namespace {

// Silent unless switched on (QT_LOGGING_RULES="talvo.remote.web.debug=true").
// Lines name addresses and failures only: form bodies hold the login and the
// application key and are never logged.
Q_LOGGING_CATEGORY(lcWeb, "talvo.remote.web", QtInfoMsg)

QString Shown(const QUrl &address)
{
    // Removes user info and the query, so logged addresses carry no credentials or parameters.
    return address.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
}

// Uses the Content-Type charset parameter, with quotes stripped, when a decoder exists for it;
// charset="ISO-8859-1" decodes as Latin-1. An unknown or absent charset falls back to UTF-8.
QString DecodedBody(QNetworkReply &reply)
{
    const QByteArray body = reply.readAll();
    const QByteArray contentType = reply.header(QNetworkRequest::ContentTypeHeader).toByteArray();
    for (const QByteArray &parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        if (trimmed.toLower().startsWith("charset=")) {
            QStringDecoder decoder(trimmed.mid(8).replace('"', "").constData());
            if (decoder.isValid()) {
                return decoder.decode(body);
            }
        }
    }
    return QString::fromUtf8(body);
}

// Any HTTP status, even 404 or 500, means the server answered.
bool HasHttpStatus(const QNetworkReply &reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

} // namespace

WebClient::WebClient(WebClientOptions options)
    : timeout_(options.timeout), tls_(QSslConfiguration::defaultConfiguration())
{
    // Extra authorities are added to the default ones, and peer verification is forced on whatever
    // the default configuration held.
    tls_.addCaCertificates(options.extraAuthorities);
    tls_.setPeerVerifyMode(QSslSocket::VerifyPeer);
    timer_.setSingleShot(true);
    // Timer expiry aborts the pending reply; its finished handler then reports TimedOut.
    QObject::connect(&timer_, &QTimer::timeout, [this] { StopPending(Stop::TimeOut); });
}

WebClient::~WebClient()
{
    // Deleting the pending reply and dropping queued completions keeps any callback from reaching
    // a destroyed client.
    Abandon();
}

void WebClient::Probe(const QUrl &address, std::function<void(bool)> done)
{
    Track(network_.get(Request(address)),
          [done = std::move(done)](QNetworkReply &reply, WebReply::Status status) -> Completion {
              const int code = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
              // 401 counts as reachable: the server answered even though it asks for credentials.
              const bool reachable = status == WebReply::Status::Answered && (code == 200 || code == 401);
              return [done, reachable] { done(reachable); };
          });
}

void WebClient::PostForm(const QUrl &address, const QByteArray &body,
                         std::function<void(const WebReply &)> done)
{
    QNetworkRequest request = Request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    Track(network_.post(request, body),
          [done = std::move(done)](QNetworkReply &reply, WebReply::Status status) -> Completion {
              const WebReply result{status,
                                    status == WebReply::Status::Answered ? DecodedBody(reply) : QString()};
              // The completion captures the result by value, so it does not touch the reply when
              // it runs later.
              return [done, result] { done(result); };
          });
}

QNetworkRequest WebClient::Request(const QUrl &address) const
{
    QNetworkRequest request(address);
    request.setSslConfiguration(tls_);
    request.setHeader(QNetworkRequest::UserAgentHeader, QCoreApplication::applicationName());
    // AlwaysNetwork bypasses the cache, so a probe reaches the server rather than a stored copy.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return request;
}

void WebClient::Track(QNetworkReply *reply, Reader read)
{
    // Starting a request first abandons the one in flight. At most one reply is tracked, and only
    // its completion can still be queued.
    Abandon();
    pending_ = reply;
    stopped_ = Stop::None;
    // Qt then holds at most one byte past the cap, which stops the reply.
    reply->setReadBufferSize(kWebReplyCap + 1);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, reply] {
        // With the buffer at the cap plus one, more bytes than the cap means the reply is at least
        // one byte too long: for example, 16,385 bytes against 16,384.
        if (reply->bytesAvailable() > kWebReplyCap) {
            StopPending(Stop::Oversize);
        }
    });
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply](const QList<QSslError> &errors) {
        for (const QSslError &error : errors) {
            qCDebug(lcWeb).noquote() << "certificate of" << reply->url().host()
                                     << "refused:" << error.errorString();
        }
    });
    // Clearing pending_ first keeps StopPending and Abandon away from a reply that has already
    // ended. deleteLater defers the deletion until this signal has returned.
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, read = std::move(read)] {
        timer_.stop();
        pending_ = nullptr;
        reply->deleteLater();
        if (stopped_ == Stop::TimeOut) {
            qCDebug(lcWeb).noquote() << "no reply from" << Shown(reply->url()) << "within" << timeout_.count()
                                     << "ms; request stopped";
        } else if (stopped_ == Stop::Oversize) {
            qCDebug(lcWeb).noquote() << "reply from" << Shown(reply->url()) << "longer than" << kWebReplyCap
                                     << "bytes; request stopped";
        } else if (reply->error() != QNetworkReply::NoError) {
            qCDebug(lcWeb).noquote() << "request to" << Shown(reply->url())
                                     << "failed:" << reply->errorString();
        }
        // The completion is queued rather than called here, so it runs after this signal returns
        // and Abandon can still remove it.
        QMetaObject::invokeMethod(&completions_, read(*reply, EndedStatus(*reply)), Qt::QueuedConnection);
    });
    // The timer covers the whole request, from here to the last byte.
    timer_.start(timeout_);
}

void WebClient::StopPending(Stop why)
{
    // A null pending_ means nothing is in flight, so a late timeout or oversize check does
    // nothing.
    if (pending_) {
        stopped_ = why;
        pending_->abort();
    }
}

WebReply::Status WebClient::EndedStatus(const QNetworkReply &reply) const
{
    switch (stopped_) {
    case Stop::TimeOut:
        return WebReply::Status::TimedOut;
    case Stop::Oversize:
        // An oversized reply reports Failed even when it carried an HTTP status.
        return WebReply::Status::Failed;
    case Stop::None:
        break;
    }
    return HasHttpStatus(reply) ? WebReply::Status::Answered : WebReply::Status::Failed;
}

void WebClient::Abandon()
{
    timer_.stop();
    // Drops a completion already queued but not yet run, so an abandoned request's callback never
    // runs.
    QCoreApplication::removePostedEvents(&completions_, QEvent::MetaCall);
    if (pending_) {
        // Disconnecting first keeps the deleted reply's signals from running the handlers, which
        // could queue a completion again.
        QObject::disconnect(pending_, nullptr, nullptr, nullptr);
        delete pending_;
        pending_ = nullptr;
    }
}

} // namespace talvo
