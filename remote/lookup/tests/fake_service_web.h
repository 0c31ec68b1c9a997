#pragma once
// A stand-in for the service's web interface: HTTPS on 127.0.0.1 at a port
// the system picks, presenting the identity it is given. It records every
// request and answers the probe (GET) and the form post (POST) as the test
// sets; a silent answer keeps the connection open and never replies, an
// unfinished one never ends its body.

#include "test_authority.h"

#include <QByteArray>
#include <QSslServer>
#include <QUrl>

#include <functional>
#include <map>
#include <vector>

namespace talvo::testing_support {

class FakeServiceWeb {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray contentType;
        QByteArray body;
    };
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/xml; charset=UTF-8";
        bool silent = false;
        // The body goes out announced one byte longer and the connection stays
        // open: a client that waits for the whole body waits for ever.
        bool unfinished = false;
    };

    explicit FakeServiceWeb(const ServerIdentity &identity);

    QUrl WebRoot() const;
    void SetProbeAnswer(Answer answer) { probeAnswer_ = std::move(answer); }
    void SetPostAnswer(Answer answer) { postAnswer_ = std::move(answer); }
    // The answer to posts to one page ("/secure_demo.php"), in place of the
    // general post answer; posts to other pages keep that one.
    void SetPostAnswerFor(const QByteArray &path, Answer answer) { pageAnswers_[path] = std::move(answer); }

    const std::vector<Request> &Requests() const { return requests_; }
    int HandshakesStarted() const { return handshakesStarted_; }
    int OpenConnections() const { return openConnections_; }

    // Runs the event loop until the condition holds; false when it still
    // does not after a generous safety limit.
    bool WaitUntil(const std::function<bool()> &condition);

private:
    void Serve(QSslSocket *socket);
    void Respond(QSslSocket *socket, QByteArray &buffer);
    const Answer &AnswerTo(const Request &request) const;
    void Changed();

    QSslServer server_;
    Answer probeAnswer_;
    Answer postAnswer_;
    std::map<QByteArray, Answer> pageAnswers_;
    std::vector<Request> requests_;
    int handshakesStarted_ = 0;
    int openConnections_ = 0;
    std::function<void()> onChange_;
};

} // namespace talvo::testing_support
