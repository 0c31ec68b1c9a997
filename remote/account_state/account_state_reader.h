#pragma once
// The two readings of the account's state, "date.txt" and "quota.xml", each
// on a short-lived thread of its own with its own SFTP session and a
// snapshot of the settings. Their results come back on the thread that
// owns the reader. Refreshes may overlap; the newest wins: only the
// readings of the latest refresh are delivered, the older ones are dropped.

#include "account_state/account_file_fetch.h"
#include "account_state/quota_document.h"
#include "session/stoppable_threads.h"

#include <QDate>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace talvo {

class TStopSignal;

// What one reading found, for the account it was started for; none: the
// reading failed (no connection, no file, or a file that does not parse).
struct TRenewalDateReading {
    QString login;
    std::optional<QDate> date;
};

struct TQuotaReading {
    QString login;
    std::optional<TQuotaValues> quota;
};

class TAccountStateReader : public QObject {
    Q_OBJECT
public:
    // `session` gives a reading's context with its settings snapshot.
    explicit TAccountStateReader(std::function<TSessionContext()> session, QObject *parent = nullptr);
    // Tells the running readings to stop and waits for their threads (they
    // use what the reader's owner keeps alive); their results are dropped.
    ~TAccountStateReader() override;

    // Starts both readings for `account`, the quota's first; `lang`
    // translates their sessions' log lines.
    void Refresh(const TAccountLogin &account, TLangLookup lang);
    // The readings whose threads have not ended yet, delivered or dropped.
    int ReadingsRunning() const;

signals:
    void RenewalDateRead(const talvo::TRenewalDateReading &reading);
    void QuotaRead(const talvo::TQuotaReading &reading);

private:
    struct TMailbox;

    // Runs `read` on a new thread; its result reaches `delivered` on this
    // object's thread unless a newer refresh has started meanwhile.
    template <typename Reading>
    void StartReading(std::function<Reading(const TStopSignal &)> read,
                      void (TAccountStateReader::*delivered)(const Reading &));
    // Runs the results the threads have left in the mailbox.
    Q_INVOKABLE void TakeDeliveries();

    std::function<TSessionContext()> session_;
    quint64 generation_ = 0;
    std::shared_ptr<TMailbox> mailbox_;
    TStoppableThreads threads_;
};

} // namespace talvo
