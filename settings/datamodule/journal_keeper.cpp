/*
 * Two mutexes guard the journal. journalLock_ serialises the saves and the reload, append and save
 * sequence. documentMutex_ only guards reading and replacing the held document, so Journal() does
 * not wait for a save in progress. They are taken in the order journalLock_ then documentMutex_.
 */
#include "datamodule/journal_keeper.h"

#include "files/atomic_file_write.h"

#include <QFile>

namespace talvo {

JournalKeeper::JournalKeeper(QString fileName, IXMLJournalType journal)
    : fileName_(std::move(fileName)), journal_(std::move(journal))
{
}

IXMLJournalType JournalKeeper::Journal() const
{
    const std::lock_guard lock(documentMutex_);
    return journal_;
}

void JournalKeeper::SaveJournal()
{
    const std::lock_guard lock(journalLock_);
    SaveLocked(Journal());
}

void JournalKeeper::AppendDeletionRecord(const DeletionRecord &record)
{
    const std::lock_guard lock(journalLock_);
    // Reloading under journalLock_ keeps two appends from reading the same file and losing one
    // record.
    IXMLJournalType journal = ReloadLocked();
    AddDeletionRecord(*journal, record);
    {
        const std::lock_guard documentLock(documentMutex_);
        // The held document is replaced before the save, so the record stays in memory even if the
        // save fails.
        journal_ = journal;
    }
    SaveLocked(journal);
}

IXMLJournalType JournalKeeper::ReloadLocked() const
{
    if (QFile::exists(fileName_)) {
        try {
            return LoadJournal(fileName_);
        } catch (const EXmlDocument &) {
            SetAsideUnreadableFile(fileName_);
        }
    }
    // With no file, or an unreadable one set aside, the record is added to the document held now.
    return Journal();
}

void JournalKeeper::SaveLocked(const IXMLJournalType &journal) const
{
    try {
        journal->SaveTo(fileName_);
    } catch (const std::exception &) {
        // The previous file stays; the next save tries again.
    }
}

} // namespace talvo
