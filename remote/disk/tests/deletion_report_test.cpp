// The header of the deletion record: labels from the catalogue, the account
// and the server's short name.

#include "disk/deletion_report.h"

#include "catalogue/catalogue_tables.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

QString French(const QString &key)
{
    return MainTable().Message(key, Language::Francais);
}

TEST(DeletionReport, NamesTheProgramTheAccountAndTheServer)
{
    TSessionSettings settings;
    settings.login = QStringLiteral("jean@example.org");
    settings.server = QStringLiteral("sftp7.backup.example");
    const QStringList lines{QStringLiteral("Suppression de a/b")};

    const DeletionRecord record = DeletionReportOf(French, settings, lines);

    EXPECT_EQ(record.version, QStringLiteral("Explorer version 4.9.9.7"));
    EXPECT_EQ(record.versionwin, QStringLiteral("OS: N/A"));
    EXPECT_EQ(record.compte, QStringLiteral("Utilisateur : jean@example.org"));
    EXPECT_EQ(record.serveur, QStringLiteral("Serveur : sftp7"));
    EXPECT_EQ(record.lines, lines);
    EXPECT_FALSE(record.date.isEmpty());
}

TEST(DeletionReport, KeepsAServerNameWithoutDomainWhole)
{
    TSessionSettings settings;
    settings.server = QStringLiteral("localhost");
    EXPECT_EQ(DeletionReportOf(French, settings, {}).serveur, QStringLiteral("Serveur : localhost"));
}

} // namespace
} // namespace talvo
