/*
 * Runs a TLS server on the loopback address for tests. Each accepted socket gets its own buffer.
 * Once a whole request (head plus Content-Length body) has arrived, it is recorded and answered:
 * with the probe answer for any non-POST request, otherwise with the post answer for its path.
 * Every handshake, request and disconnection calls Changed, which lets WaitUntil's event loop stop
 * as soon as its condition holds.
 */
#include "fake_service_web.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace talvo::testing_support {
namespace {

// Only a broken test waits this long; a passing one never does.
constexpr std::chrono::seconds kSafetyLimit{30};

// Names match regardless of case only because callers pass lowercase names; the first matching
// line wins, and a missing header gives an empty array, which reads as length 0.
QByteArray HeaderValue(const QList<QByteArray> &headerLines, const QByteArray &name)
{
    for (const QByteArray &line : headerLines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name) {
            return line.mid(colon + 1).trimmed();
        }
    }
    return {};
}

} // namespace

FakeServiceWeb::FakeServiceWeb(const ServerIdentity &identity)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(identity.certificate);
    tls.setPrivateKey(identity.key);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone); // the server asks no client certificate
    server_.setSslConfiguration(tls);
    // Counted when the handshake starts, so a handshake the client later refuses still shows.
    QObject::connect(&server_, &QSslServer::startedEncryptionHandshake, [this](QSslSocket *) {
        ++handshakesStarted_;
        Changed();
    });
    QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] {
        while (server_.hasPendingConnections()) {
            Serve(static_cast<QSslSocket *>(server_.nextPendingConnection()));
        }
    });
    // Port 0 lets the system choose a free port; WebRoot reads it back.
    if (!server_.listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error("the fake web interface cannot listen: " +
                                 server_.errorString().toStdString());
    }
}

QUrl FakeServiceWeb::WebRoot() const
{
    return QUrl(u"https://127.0.0.1:%1/"_s.arg(server_.serverPort()));
}

bool FakeServiceWeb::WaitUntil(const std::function<bool()> &condition)
{
    QEventLoop loop;
    // Captures the local loop by reference, which is why onChange_ is cleared before returning.
    onChange_ = [&] {
        if (condition()) {
            loop.quit();
        }
    };
    QTimer::singleShot(kSafetyLimit, &loop, &QEventLoop::quit);
    // A condition that already holds returns without running the loop.
    if (!condition()) {
        loop.exec();
    }
    onChange_ = nullptr;
    return condition();
}

void FakeServiceWeb::Serve(QSslSocket *socket)
{
    ++openConnections_;
    // Shared with the read handler, so a partial request survives between readyRead signals.
    auto buffer = std::make_shared<QByteArray>();
    // Using the socket as context drops this handler when the socket is deleted.
    QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
        *buffer += socket->readAll();
        Respond(socket, *buffer);
    });
    QObject::connect(socket, &QSslSocket::disconnected, socket, [this, socket] {
        --openConnections_;
        socket->deleteLater();
        Changed();
    });
}

// Answers each whole request in the buffer and removes it.
void FakeServiceWeb::Respond(QSslSocket *socket, QByteArray &buffer)
{
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        return;
    }
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const qsizetype bodyLength = HeaderValue(lines, "content-length").toLongLong();
    // Waits for the whole body: with the head ending at 100 and a Content-Length of 20, 124 bytes
    // are needed.
    if (buffer.size() < headEnd + 4 + bodyLength) {
        return;
    }
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    Request request{requestLine.value(0), requestLine.value(1), HeaderValue(lines, "content-type"),
                    buffer.mid(headEnd + 4, bodyLength)};
    buffer.remove(0, headEnd + 4 + bodyLength);
    const Answer &answer = AnswerTo(request);
    requests_.push_back(std::move(request));
    if (!answer.silent) {
        // An unfinished answer of 10 bytes announces 11, so the client keeps waiting for the
        // missing byte.
        const qsizetype announced = answer.body.size() + (answer.unfinished ? 1 : 0);
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " Fake\r\nContent-Type: " +
                      answer.contentType + "\r\nContent-Length: " + QByteArray::number(announced) +
                      "\r\nConnection: close\r\n\r\n" + answer.body);
        if (!answer.unfinished) {
            socket->disconnectFromHost();
        }
    }
    Changed();
}

const FakeServiceWeb::Answer &FakeServiceWeb::AnswerTo(const Request &request) const
{
    if (request.method != "POST") {
        return probeAnswer_;
    }
    const auto page = pageAnswers_.find(request.path);
    return page != pageAnswers_.end() ? page->second : postAnswer_;
}

void FakeServiceWeb::Changed()
{
    if (onChange_) {
        onChange_();
    }
}

} // namespace talvo::testing_support
