// The two readings against the test sshd, delivered on the reader's thread:
// the sample values, only the newest of two overlapping refreshes, and no
// reading left running once the reader is gone.
#include "account_state/account_state_reader.h"

#include "silent_port.h"
#include "sftp_tool_test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace talvo {
namespace {

namespace fs = std::filesystem;
using testing_support::FrenchLang;
using testing_support::TSilentPort;
using testing_support::TToolTest;
using testing_support::WriteWholeFile;

// Bounds only: every wait ends as soon as its condition holds.
constexpr int kWaitMs = 60000;

class AccountStateReader : public TToolTest {
protected:
    void SetUp() override
    {
        TToolTest::SetUp();
        if (IsSkipped())
            return;
        for (const char *name : {"date.txt", "quota.xml"})
            fs::copy_file(fs::path(TALVO_TESTDATA_DIR) / "accounts" / "sample" / name, servers_->chroot / name,
                          fs::copy_options::overwrite_existing);
        reader_ = std::make_unique<TAccountStateReader>([this] {
            TSessionContext context;
            context.settings = DirectSettings();
            context.knownHostsFile = local_->Path() / "known_hosts";
            context.retryTick = [](const TStopSignal *) {};
            return context;
        });
        QObject::connect(reader_.get(), &TAccountStateReader::QuotaRead,
                         [this](const TQuotaReading &reading) { quotas_.push_back(reading); });
        QObject::connect(reader_.get(), &TAccountStateReader::RenewalDateRead,
                         [this](const TRenewalDateReading &reading) { dates_.push_back(reading); });
    }

    TAccountLogin Account(const QString &password) const
    {
        return {QStringLiteral("127.0.0.1"), QString::fromStdString(servers_->user), password};
    }

    // Runs the events until every reading's thread has ended.
    void WaitForReadings()
    {
        const QDeadlineTimer deadline(kWaitMs);
        while (reader_->ReadingsRunning() > 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        ASSERT_EQ(reader_->ReadingsRunning(), 0);
    }

    int argc_ = 1;
    char name_[8] = "readers";
    char *argv_[1] = {name_};
    QCoreApplication application_{argc_, argv_};
    std::unique_ptr<TAccountStateReader> reader_;
    std::vector<TQuotaReading> quotas_;
    std::vector<TRenewalDateReading> dates_;
};

TEST_F(AccountStateReader, SampleAccountValues)
{
    reader_->Refresh(Account(QString::fromStdString(servers_->password)), FrenchLang());
    WaitForReadings();
    ASSERT_EQ(quotas_.size(), 1u);
    ASSERT_EQ(dates_.size(), 1u);
    EXPECT_EQ(quotas_[0].quota, (TQuotaValues{59, 200, 1627, 20480}));
    EXPECT_EQ(dates_[0].date, QDate(2026, 9, 15));
    EXPECT_EQ(dates_[0].login, QString::fromStdString(servers_->user));
}

// The first refresh would read the values; the second, started before any
// reading ended, cannot connect. Only the second's failures arrive.
TEST_F(AccountStateReader, OnlyTheNewestRefreshIsDelivered)
{
    reader_->Refresh(Account(QString::fromStdString(servers_->password)), FrenchLang());
    reader_->Refresh(Account(QStringLiteral("changed since")), FrenchLang());
    WaitForReadings();
    ASSERT_EQ(quotas_.size(), 1u);
    ASSERT_EQ(dates_.size(), 1u);
    EXPECT_EQ(quotas_[0].quota, std::nullopt);
    EXPECT_EQ(dates_[0].date, std::nullopt);
}

// The readings hang in the middle of their handshake with a server that
// never answers. Destroying the reader stops them and returns only once
// their threads are gone: what they hold of the session's context (here a
// token kept by the retry tick) has been released by then.
TEST_F(AccountStateReader, DestroyingTheReaderEndsItsReadings)
{
    TSilentPort silent;
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> heldByReadings = token;
    auto reader = std::make_unique<TAccountStateReader>([this, &silent, token] {
        TSessionContext context;
        context.settings = DirectSettings();
        context.settings->port = silent.Port();
        context.knownHostsFile = local_->Path() / "known_hosts";
        context.retryTick = [token](const TStopSignal *) {};
        return context;
    });
    reader->Refresh(Account(QString::fromStdString(servers_->password)), FrenchLang());
    token.reset();
    ASSERT_TRUE(silent.CallerWaiting(kWaitMs)) << "a reading reached the server";
    ASSERT_EQ(reader->ReadingsRunning(), 2);

    reader.reset();
    EXPECT_TRUE(heldByReadings.expired());
}

} // namespace
} // namespace talvo
