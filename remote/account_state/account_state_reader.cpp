#include "account_state/account_state_reader.h"

#include "account_state/renewal_date.h"
#include "sftp/stop_signal.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

namespace talvo {
namespace {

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
    : QObject(parent), session_(std::move(session))
{
}

TAccountStateReader::~TAccountStateReader()
{
    for (const std::weak_ptr<TStopSignal> &reading : running_)
        if (const std::shared_ptr<TStopSignal> stop = reading.lock())
            stop->Request();
}

void TAccountStateReader::Refresh(const TAccountLogin &account, TLangLookup lang)
{
    ++generation_;
    std::erase_if(running_, [](const std::weak_ptr<TStopSignal> &reading) { return reading.expired(); });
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
    return int(std::count_if(running_.begin(), running_.end(),
                             [](const std::weak_ptr<TStopSignal> &reading) { return !reading.expired(); }));
}

template <typename Reading>
void TAccountStateReader::StartReading(std::function<Reading(const TStopSignal &)> read,
                                       void (TAccountStateReader::*delivered)(const Reading &))
{
    auto stop = std::make_shared<TStopSignal>();
    running_.push_back(stop);
    QPointer<TAccountStateReader> self(this);
    QThread *thread = QThread::create([self, stop, read = std::move(read), delivered, generation = generation_] {
        Reading reading = read(*stop);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, reading = std::move(reading), delivered, generation] {
                if (self && self->generation_ == generation)
                    emit(self.data()->*delivered)(reading);
            },
            Qt::QueuedConnection);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

} // namespace talvo
