#pragma once
// The program's side of the service's web interface: a reachability probe
// and a form post whose reply the caller reads as text. Asynchronous: each
// call returns at once and its completion runs later on the calling thread,
// which must run a Qt event loop (the user-interface thread does).
//
// The peer's certificate is always verified; callers may add authorities to
// trust, never switch the check off. Every request ends within the time-out,
// and no reply is held longer than kWebReplyCap.
// One request at a time: starting one abandons the request in flight, whose
// completion then never runs; so does destroying the client.

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>

class QNetworkReply;

namespace talvo {

// The service's replies are a handful of short elements, a few hundred bytes;
// 16 KiB is far above any, as for the account files. A longer reply is not
// the service's: it is stopped as soon as it passes the cap, and counts as no
// reply. The cap also bounds the parse on the window's thread: Qt 6.4's XML
// reader compares each attribute with all those before it, so the most
// attributes 16 KiB can hold (about 2,700) take tens of milliseconds, where
// 64 KiB would take over half a second.
inline constexpr qint64 kWebReplyCap = 16 * 1024;

struct WebClientOptions {
    // Trusted beside the system's certificate authorities.
    QList<QSslCertificate> extraAuthorities;
    // From the start of a request to its last byte.
    std::chrono::milliseconds timeout = std::chrono::seconds(60);
};

struct WebReply {
    enum class Status {
        Answered, // the server gave a reply, whatever its HTTP status
        Failed,   // no reply: no connection, refused certificate, broken transfer,
                  // a reply longer than kWebReplyCap
        TimedOut, // no whole reply within the time-out; the request was stopped
    };
    Status status = Status::Failed;
    // The reply's body decoded with the charset its content type names, UTF-8
    // when it names none. Empty unless Answered.
    QString text;
};

class WebClient {
public:
    explicit WebClient(WebClientOptions options = {});
    ~WebClient();
    WebClient(const WebClient &) = delete;
    WebClient &operator=(const WebClient &) = delete;

    // Requests the address from the server itself (no cache); `done` gets true
    // when the server answers with the status 200 or 401 (and a body within
    // the cap).
    void Probe(const QUrl &address, std::function<void(bool reachable)> done);
    // Posts the body with the content type "application/x-www-form-urlencoded".
    void PostForm(const QUrl &address, const QByteArray &body, std::function<void(const WebReply &)> done);

private:
    using Completion = std::function<void()>;
    // Reads what the caller gets out of the ended reply; `status` says how it
    // ended, the body is there to read when it is Answered.
    using Reader = std::function<Completion(QNetworkReply &reply, WebReply::Status status)>;
    // Why the client stopped the request in flight itself.
    enum class Stop { None, TimeOut, Oversize };

    QNetworkRequest Request(const QUrl &address) const;
    // The completion runs from the event loop once the reply's own signal has
    // returned, so that it may destroy this client.
    void Track(QNetworkReply *reply, Reader read);
    void StopPending(Stop why);
    WebReply::Status EndedStatus(const QNetworkReply &reply) const;
    void Abandon();

    std::chrono::milliseconds timeout_;
    QSslConfiguration tls_;
    QNetworkAccessManager network_;
    QTimer timer_;
    // Receives the queued completions: abandoning a request drops its completion.
    QObject completions_;
    QNetworkReply *pending_ = nullptr;
    Stop stopped_ = Stop::None;
};

} // namespace talvo
