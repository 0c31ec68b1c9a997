#include "disk/deletion_report.h"

namespace talvo {

DeletionRecord DeletionReportOf(const TLangLookup &lang, const TSessionSettings &settings,
                                const QStringList &lines)
{
    DeletionRecord record;
    record.date = LocalDateTimeText();
    record.version = QString::fromLatin1(kExplorerVersionText);
    record.versionwin = lang(QStringLiteral("strsVersionWin")) + QStringLiteral(": N/A");
    record.compte = lang(QStringLiteral("strsUserName")) + QStringLiteral(" : ") + settings.login;
    // The server's own name, without the service's domain.
    record.serveur =
        lang(QStringLiteral("strsServeurName")) + QStringLiteral(" : ") + settings.server.section(u'.', 0, 0);
    record.lines = lines;
    return record;
}

} // namespace talvo
