/*
 * Builds the journal's deletion record. It holds the local date text, the fixed explorer version,
 * and the account and server lines labelled by catalogue texts, with the job's log lines as its
 * details.
 */
#include "disk/deletion_report.h"

#include "session/session_log.h"

namespace talvo {

DeletionRecord DeletionReportOf(const TCatalogueText &text, const QString &login, const QString &server,
                                const QStringList &lines)
{
    DeletionRecord record;
    record.date = LocalDateTimeText();
    record.version = QString::fromLatin1(kExplorerVersionText);
    record.versionwin = text("strsVersionWin") + QStringLiteral(": N/A");
    record.compte = text("strsUserName") + QStringLiteral(" : ") + login;
    // The server's own name, without the service's domain.
    record.serveur = text("strsServeurName") + QStringLiteral(" : ") + server.section(u'.', 0, 0);
    record.lines = lines;
    return record;
}

} // namespace talvo
