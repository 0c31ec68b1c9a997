// Adds one deletion record to a journal file from a process of its own, as
// a second explorer would: journal_append_helper JOURNAL ACCOUNT.
#include "datamodule/journal_keeper.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fputs("usage: datamodule_journal_helper JOURNAL ACCOUNT\n", stderr);
        return 2;
    }
    talvo::JournalKeeper keeper(QString::fromLocal8Bit(argv[1]), talvo::NewJournal());
    talvo::DeletionRecord record;
    record.compte = QString::fromLocal8Bit(argv[2]);
    record.lines = {QStringLiteral("deleted by ") + record.compte};
    keeper.AppendDeletionRecord(record);
    return 0;
}
