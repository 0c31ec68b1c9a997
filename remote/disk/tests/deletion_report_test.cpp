// The header of the deletion record: labels from the catalogue, the account
// and the server's short name.

#include "disk/deletion_report.h"

#include "catalogue/catalogue_tables.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

// Looks up a key in the French catalogue; the report builder receives it as its source of labels.
QString French(const char *key)
{
    return MainTable().Message(QString::fromLatin1(key), Language::Francais);
}

TEST(DeletionReport, NamesTheProgramTheAccountAndTheServer)
{
    const QStringList lines{QStringLiteral("Suppression de a/b")};

    // Only the server's first label, "sftp7", is expected in the record.
    const DeletionRecord record = DeletionReportOf(French, QStringLiteral("jean@example.org"),
                                                   QStringLiteral("sftp7.backup.example"), lines);

    EXPECT_EQ(record.version, QStringLiteral("Explorer version 4.9.9.7"));
    EXPECT_EQ(record.versionwin, QStringLiteral("OS: N/A"));
    EXPECT_EQ(record.compte, QStringLiteral("Utilisateur : jean@example.org"));
    EXPECT_EQ(record.serveur, QStringLiteral("Serveur : sftp7"));
    EXPECT_EQ(record.lines, lines);
    // Only the presence of the date is checked, not its value.
    EXPECT_FALSE(record.date.isEmpty());
}

TEST(DeletionReport, KeepsAServerNameWithoutDomainWhole)
{
    // A name without a dot is kept whole.
    EXPECT_EQ(DeletionReportOf(French, {}, QStringLiteral("localhost"), {}).serveur,
              QStringLiteral("Serveur : localhost"));
}

} // namespace
} // namespace talvo
