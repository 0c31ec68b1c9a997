/*
 * Runs each reading on a TStoppableThreads worker with its own temporary folder and SFTP session,
 * then hands the result back through a mailbox shared with the workers. The worker appends a
 * delivery under the mailbox lock and queues a TakeDeliveries call on the reader, which runs the
 * deliveries on the reader's thread. Every Refresh bumps a generation counter that each reading
 * captures, so a delivery emits only if no newer refresh has started. Shared ownership keeps the
 * mailbox alive past the reader, so a late worker finds a null receiver and drops its result.
 */
#include "account_state/account_state_reader.h"

#include "account_state/renewal_date.h"
#include "sftp/stop_signal.h"

#include <QTemporaryDir>

#include <mutex>
#include <vector>

namespace talvo {
namespace {

// The file's bytes read over a session of the reading's own, its scratch
// file in a private folder (mode 0700) made for this reading alone.
std::optional<QByteArray> Fetch(const TSessionContext &context, const TLangLookup &lang, const TStopSignal &stop,
                                const TAccountLogin &account, const QString &name)
{
    // The folder and the scratch file inside it are removed when this function returns.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return std::nullopt;
    TSFTPTool tool(&stop, lang, context);
    return FetchAccountFile(tool, account, name, scratch.path());
}

} // namespace

// The readings' results cross to the reader's thread under a lock of their
// own, so the hand-over does not rest on the event queue's internals alone.
struct TAccountStateReader::TMailbox {
    std::mutex mutex;
    TAccountStateReader *receiver = nullptr; // none once the reader is going
    std::vector<std::function<void(TAccountStateReader &)>> deliveries;
};

TAccountStateReader::TAccountStateReader(std::function<TSessionContext()> session, QObject *parent)
    : QObject(parent), session_(std::move(session)), mailbox_(std::make_shared<TMailbox>()),
      threads_(kThreadQuitWait)
{
    mailbox_->receiver = this;
}

// Clears the receiver under the lock, so no worker can queue a call on this object once its
// destruction has begun.
TAccountStateReader::~TAccountStateReader()
{
    const std::lock_guard lock(mailbox_->mutex);
    mailbox_->receiver = nullptr;
}

void TAccountStateReader::Refresh(const TAccountLogin &account, TLangLookup lang)
{
    ++generation_;
    // One snapshot of the session context, copied into both readings.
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
    threads_.Start([mailbox = mailbox_, read = std::move(read), delivered,
                    generation = generation_](const TStopSignal &stop) {
        // The fetch runs outside the lock; only the hand-over holds it.
        Reading reading = read(stop);
        const std::lock_guard lock(mailbox->mutex);
        if (!mailbox->receiver)
            return;
        mailbox->deliveries.emplace_back([reading = std::move(reading), delivered, generation](
                                             TAccountStateReader &reader) {
            // Compared with the reader's generation at delivery time: a reading captured at 3 is
            // dropped once a later Refresh has made it 4.
            if (reader.generation_ == generation)
                emit(reader.*delivered)(reading);
        });
        QMetaObject::invokeMethod(mailbox->receiver, "TakeDeliveries", Qt::QueuedConnection);
    });
}

void TAccountStateReader::TakeDeliveries()
{
    std::vector<std::function<void(TAccountStateReader &)>> due;
    {
        const std::lock_guard lock(mailbox_->mutex);
        // Swapped out under the lock and run after releasing it, so workers are not held up by the
        // slots the signals reach.
        due.swap(mailbox_->deliveries);
    }
    for (const auto &deliver : due)
        deliver(*this);
}

} // namespace talvo
