#pragma once
// The record the delete job leaves in the journal: one "suppression" appended
// to "evenements"/"suppressions", its log lines in "partie" elements of at
// most 100 "ligne" each, numbered from 1, "ind" counting from 0 in each.

#include "journal/journal_document.h"

#include <QStringList>

namespace talvo {

struct DeletionRecord {
    QString date;
    QString version;
    QString versionwin;
    QString compte;
    QString serveur;
    QStringList lines;
};

inline constexpr int kLinesPerPartie = 100;

TXMLSuppresionType AddDeletionRecord(const TXMLJournalType &journal, const DeletionRecord &record);

} // namespace talvo
