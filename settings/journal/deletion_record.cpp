/*
 * Appends one suppression to the journal's evenements, sets its date and identity fields, and
 * writes its log lines in numbered parties under details. It returns the new node so the caller
 * can add more.
 */
#include "journal/deletion_record.h"

#include <algorithm>

namespace talvo {

TXMLSuppresionType AddDeletionRecord(const TXMLJournalType &journal, const DeletionRecord &record)
{
    TXMLSuppresionType suppression = journal.Get_evenements().Get_suppressions().Add();
    suppression.Set_date(record.date);
    suppression.Set_version(record.version);
    suppression.Set_versionwin(record.versionwin);
    suppression.Set_compte(record.compte);
    suppression.Set_serveur(record.serveur);
    const TXMLDetailsType details = suppression.Get_details();
    // Lines are cut into runs of kLinesPerPartie. 250 lines give parties 1, 2 and 3 holding 100,
    // 100 and 50 lines. An empty list adds no partie.
    for (qsizetype first = 0; first < record.lines.size(); first += kLinesPerPartie) {
        TXMLPartieType partie = details.Add();
        partie.Set_num(int(first / kLinesPerPartie) + 1);
        const TXMLLignesType lignes = partie.Get_lignes();
        const qsizetype last = std::min(first + kLinesPerPartie, record.lines.size());
        for (qsizetype line = first; line < last; ++line) {
            TXMLLigneType ligne = lignes.Add();
            // "ind" counts within the partie, so the 101st line of the record has "ind" 0 in
            // partie 2.
            ligne.Set_ind(QString::number(line - first));
            ligne.Set_text(record.lines[line]);
        }
    }
    return suppression;
}

} // namespace talvo
