// ServerIP: resolved off the calling thread, the last address kept, late or
// superseded answers dropped.
#include "datamodule/server_address.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

namespace talvo {
namespace {

TEST(ResolveHostAddress, KeepsTheLastAddressAndSwallowsFailures)
{
    struct Row {
        HostResolver resolver;
        QString expected;
    };
    // Two addresses give the second and a single one is kept. An empty list and a throwing
    // resolver both give an empty string, and the exception does not pass out.
    const Row rows[] = {
        {[](const QString &) {
             return QStringList{QStringLiteral("192.0.2.1"), QStringLiteral("192.0.2.9")};
         },
         QStringLiteral("192.0.2.9")},
        {[](const QString &) { return QStringList{QStringLiteral("192.0.2.1")}; },
         QStringLiteral("192.0.2.1")},
        {[](const QString &) { return QStringList{}; }, QString()},
        {[](const QString &) -> QStringList { throw std::runtime_error("resolver down"); }, QString()},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(ResolveHostAddress(QStringLiteral("sftp1.talvo.example"), row.resolver), row.expected);
    }
}

TEST(ServerAddress, PublishesTheAnswerThatArrivesInTime)
{
    ServerAddress address;
    // Waiting on the returned future makes Get() deterministic, because the answer is published
    // before the future is ready.
    address
        .ResolveInBackground(
            QStringLiteral("sftp1.talvo.example"),
            [](const QString &) { return QStringList{QStringLiteral("192.0.2.3")}; }, std::chrono::hours(1))
        .wait();
    EXPECT_EQ(address.Get(), QStringLiteral("192.0.2.3"));
    address.Clear();
    EXPECT_TRUE(address.Get().isEmpty());
}

TEST(ServerAddress, DropsAnAnswerAfterTheTimeOut)
{
    ServerAddress address;
    address
        .ResolveInBackground(
            QStringLiteral("sftp1.talvo.example"),
            [](const QString &) { return QStringList{QStringLiteral("192.0.2.3")}; },
            std::chrono::milliseconds(-1))
        .wait();
    EXPECT_TRUE(address.Get().isEmpty());
}

TEST(ServerAddress, ResolverThatHangsDoesNotHoldUpTheCallerAndIsDroppedAfterAClear)
{
    ServerAddress address;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The resolver blocks on released, its own copy of the shared future, until release is set
    // below.
    const std::shared_future<void> settled = address.ResolveInBackground(
        QStringLiteral("sftp1.talvo.example"),
        [released](const QString &) {
            released.wait();
            return QStringList{QStringLiteral("192.0.2.3")};
        },
        std::chrono::hours(1));
    // The call returned while the resolver is still blocked.
    EXPECT_TRUE(address.Get().isEmpty());
    // The first connection that fails on the address clears it for good.
    address.Clear();
    // The answer comes only after Clear, so it must be dropped; waiting on settled makes sure it
    // had its chance to be published.
    release.set_value();
    settled.wait();
    EXPECT_TRUE(address.Get().isEmpty());
}

TEST(ServerAddress, SystemResolverFindsLoopback)
{
    const DataModuleEnvironment system = SystemDataModuleEnvironment(QStringLiteral("/nonexistent"), {});
    EXPECT_EQ(ResolveHostAddress(QStringLiteral("localhost"), system.resolveHost),
              QStringLiteral("127.0.0.1"));
}

} // namespace
} // namespace talvo
