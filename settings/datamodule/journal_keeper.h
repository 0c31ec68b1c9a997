#pragma once
// The journal of the current week as the explorer keeps it: the document,
// its file, and `JournalLock`, which serialises the saves and which the
// delete job also holds while it packs the file.
//
// The backup program writes the same file while the explorer runs. So a
// deletion record is never added to the copy loaded at start: the file is
// read again, the record appended, and the whole document saved through a
// temporary file renamed over the old one, so that what the backup program
// added in the meantime is kept.

#include "journal/deletion_record.h"
#include "journal/journal_document.h"

#include <QString>

#include <mutex>

namespace talvo {

class JournalKeeper {
public:
    JournalKeeper(QString fileName, IXMLJournalType journal);

    const QString &FileName() const { return fileName_; }
    IXMLJournalType Journal() const;
    std::mutex &JournalLock() { return journalLock_; }

    // Writes the document held now; a failure is swallowed and leaves the
    // previous file.
    void SaveJournal();
    // Reloads the file (an unreadable one is set aside and the document held
    // now takes its place), appends the record, saves and keeps the result.
    // A failed save is swallowed; the record then stays in memory only.
    void AppendDeletionRecord(const DeletionRecord &record);

private:
    IXMLJournalType ReloadLocked() const;
    void SaveLocked(const IXMLJournalType &journal) const;

    QString fileName_;
    mutable std::mutex documentMutex_;
    IXMLJournalType journal_;
    std::mutex journalLock_;
};

} // namespace talvo
