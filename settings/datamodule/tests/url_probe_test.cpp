// ProbeUrl against a small HTTP responder on the loopback interface.
#include "datamodule/url_probe.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#if defined(__SANITIZE_THREAD__)
// Set to 1 when built with ThreadSanitizer, detected by GCC's macro or Clang's feature test; the
// fallback below makes it 0 otherwise, so the #if in SetUp always has a value.
#define TALVO_UNDER_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TALVO_UNDER_THREAD_SANITIZER 1
#endif
#endif
#ifndef TALVO_UNDER_THREAD_SANITIZER
#define TALVO_UNDER_THREAD_SANITIZER 0
#endif

namespace talvo {
namespace {

// Answers every request with one fixed status line.
class StatusServer {
public:
    // Connects the handler before listening so that no connection is missed. Port 0 lets the
    // system pick a free port, which Url then reads back.
    explicit StatusServer(int status) : status_(status)
    {
        QObject::connect(&server_, &QTcpServer::newConnection,
                         [this] { Answer(server_.nextPendingConnection()); });
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
    }
    QString Url() const
    {
        return QStringLiteral("http://127.0.0.1:%1/api_check_server.php").arg(server_.serverPort());
    }
    // Bytes received so far, appended across reads so the test can check the request line that
    // ProbeUrl sent.
    QByteArray request;

private:
    void Answer(QTcpSocket *socket)
    {
        // A request may arrive in pieces. The reply waits until the blank line that ends the
        // headers is in, then sends an empty body and closes, so the client sees a complete
        // response.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            request += socket->readAll();
            if (!request.contains("\r\n\r\n")) {
                return;
            }
            socket->write("HTTP/1.1 " + QByteArray::number(status_) +
                          " Status\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        });
    }

    QTcpServer server_;
    int status_;
};

class ProbeUrlTest : public ::testing::TestWithParam<std::pair<int, bool>> {
protected:
    void SetUp() override
    {
#if TALVO_UNDER_THREAD_SANITIZER
        GTEST_SKIP() << "Qt's network thread is not instrumented: ThreadSanitizer reports its own hand-overs";
#endif
    }

    // Creates a QCoreApplication once for the whole suite. argc and argv are static because the
    // application keeps referring to them for its lifetime.
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "settings_tests";
            static char *argv[] = {name, nullptr};
            static QCoreApplication application(argc, argv);
        }
    }
};

TEST_P(ProbeUrlTest, TrueOnlyFor200And401)
{
    const auto [status, expected] = GetParam();
    // The server lives in this thread, so its signals are served by the event loop that ProbeUrl
    // runs while it waits.
    StatusServer server(status);
    EXPECT_EQ(ProbeUrl(server.Url(), std::chrono::minutes(1)), expected);
    EXPECT_TRUE(server.request.startsWith("GET /api_check_server.php HTTP/1.1\r\n"));
}

// Only 200 and 401 count as an answer; a redirect, a missing page and a server error all give
// false.
INSTANTIATE_TEST_SUITE_P(Statuses, ProbeUrlTest,
                         ::testing::Values(std::pair{200, true}, std::pair{401, true}, std::pair{404, false},
                                           std::pair{500, false}, std::pair{302, false}));

TEST_F(ProbeUrlTest, FalseWhenNothingListens)
{
    // Listening on port 0 and then closing leaves a port that was just free, so the connection is
    // refused and ProbeUrl must return false.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    EXPECT_FALSE(ProbeUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port), std::chrono::minutes(1)));
}

} // namespace
} // namespace talvo
