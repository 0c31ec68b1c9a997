#include "account_state/account_state_reader.h"

#include "account_state/renewal_date.h"
#include "sftp/stop_signal.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>

namespace talvo {
namespace {

// A reading's wait for its session once stopped; a stop ends it at once.
constexpr std::chrono::seconds kQuitWait{10};

// The file's bytes read over a session of the reading's own, its scratch
// file in a private folder (mode 0700) made for this reading alone.
std::optional<QByteArray> Fetch(const TSessionContext &context, const TLangLookup &lang, const TStopSignal &stop,
                                const TAccountLogin &account, const QString &name)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return std::nullopt;
    TSFTPTool tool(&stop, lang, context);
    return FetchAccountFile(tool, account, name, scratch.path());
}

} // namespace

TAccountStateReader::TAccountStateReader(std::function<TSessionContext()> session, QObject *parent)
    : QObject(parent), session_(std::move(session)), threads_(kQuitWait)
{
}

TAccountStateReader::~TAccountStateReader() = default;

void TAccountStateReader::Refresh(const TAccountLogin &account, TLangLookup lang)
{
    ++generation_;
    const TSessionContext context = session_();
    StartReading<TQuotaReading>(
        [context, lang, account](const TStopSignal &stop) {
            const std::optional<QByteArray> bytes = Fetch(context, lang, stop, account, QStringLiteral("quota.xml"));
            return TQuotaReading{account.login, bytes ? ReadQuotaDocument(*bytes) : std::nullopt};
        },
        &TAccountStateReader::QuotaRead);
    StartReading<TRenewalDateReading>(
        [context, lang, account](const TStopSignal &stop) {
            const std::optional<QByteArray> bytes = Fetch(context, lang, stop, account, QStringLiteral("date.txt"));
            return TRenewalDateReading{account.login, bytes ? ParseRenewalDate(*bytes) : std::nullopt};
        },
        &TAccountStateReader::RenewalDateRead);
}

int TAccountStateReader::ReadingsRunning() const
{
    return threads_.Running();
}

template <typename Reading>
void TAccountStateReader::StartReading(std::function<Reading(const TStopSignal &)> read,
                                       void (TAccountStateReader::*delivered)(const Reading &))
{
    QPointer<TAccountStateReader> self(this);
    threads_.Start([self, read = std::move(read), delivered, generation = generation_](const TStopSignal &stop) {
        Reading reading = read(stop);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, reading = std::move(reading), delivered, generation] {
                if (self && self->generation_ == generation)
                    emit(self.data()->*delivered)(reading);
            },
            Qt::QueuedConnection);
    });
}

} // namespace talvo
