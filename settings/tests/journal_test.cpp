/*
 * Checks the journal side of the settings: how a date becomes a journal file name, how a deletion
 * record is appended to a loaded or new journal and split into parts, how a new journal gets one
 * entry per configured task, and how the typed getters behave on missing or malformed nodes.
 * Journals come from a fixture file, from parsed XML text or from nothing, and each test inspects
 * them through the typed getters or by serialising the whole document.
 */
#include "config/config_document.h"
#include "journal/deletion_record.h"
#include "journal/journal_document.h"
#include "journal/journal_name.h"

#include "tests/test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvo {
namespace {

// The expected name is the calendar year and month of the date followed by its ISO week number.
// Around New Year the week can belong to the neighbouring ISO year while year and month do not, so
// 29 December 2025 gives month 12 with week 1.
TEST(JournalName, YearAndMonthOfTheCalendarWithTheIsoWeek)
{
    const struct {
        QDate date;
        const char *name;
    } cases[] = {
        {QDate(2025, 12, 29), "2025-12-1.xml"}, // Monday of ISO week 1 of 2026
        {QDate(2026, 12, 11), "2026-12-50.xml"}, {QDate(2026, 12, 31), "2026-12-53.xml"},
        {QDate(2027, 1, 1), "2027-1-53.xml"}, // still ISO week 53 of 2026
        {QDate(2027, 1, 4), "2027-1-1.xml"},
    };
    for (const auto &c : cases) {
        // Streaming the expected name into the assertion tells which case failed.
        EXPECT_EQ(JournalBaseName(c.date), QString::fromLatin1(c.name)) << c.name;
    }
}

TEST(Journal, RecordingADeletionKeepsTheBackupProgramsRecords)
{
    // The temporary folder is removed with its contents when the test ends, so the saved journal
    // does not outlive the test.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("2026-12-50.xml"));
    const IXMLJournalType journal =
        LoadJournal(test::FixturePath(QStringLiteral("journal-backup-program.xml")));
    // The fixture must already hold one backup-program record under the first task, the record the
    // deletion has to leave in place.
    ASSERT_EQ(journal->Get_JTaches().Get_JTache(0).Get_sauvegardes().Count(), 1);
    // The last braced value holds the record's detail lines, here just one.
    AddDeletionRecord(*journal, {QStringLiteral("11/12/2026 14:05:00"),
                                 QStringLiteral("2.1"),
                                 QStringLiteral("Linux"),
                                 QStringLiteral("moi@talvo.example"),
                                 QStringLiteral("sftp4"),
                                 {QStringLiteral("/_share/a.txt supprimé")}});
    journal->SaveTo(path);
    // The saved file must pass xmllint before its content is compared.
    EXPECT_TRUE(test::XmllintAccepts(path));

    // The saved file is the fixture plus the new record, which comes last.
    const QByteArray expected =
        test::CanonicalXml(test::FixturePath(QStringLiteral("journal-after-deletion.xml")));
    // Both sides go through CanonicalXml, so only what that form keeps is compared; converting to
    // std::string makes a failure print the text.
    EXPECT_EQ(test::CanonicalXml(path).toStdString(), expected.toStdString());
}

TEST(Journal, NewJournalHoldsOneTaskEntryPerBackupTask)
{
    const IXMLConfigType config = std::make_shared<TXMLConfigType>(
        XmlDocument::Parse("<config><taches><tache nom=\"A\"/><tache nom=\"B\"/></taches></config>",
                           QStringLiteral("config")),
        test::ContextWithoutStore());
    // One JTache per tache, carrying its nom attribute, in the configuration's order.
    const IXMLJournalType journal = NewJournalForTasks(config->Get_taches());
    EXPECT_EQ(journal->Document()->Serialize(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<journal><JTaches><JTache nom=\"A\"/><JTache nom=\"B\"/></JTaches></journal>\n");

    const IXMLConfigType noTasks = NewConfig(test::ContextWithoutStore());
    // With no tasks the journal serialises as an empty root element, with no empty JTaches
    // container.
    EXPECT_EQ(NewJournalForTasks(noTasks->Get_taches())->Document()->Serialize(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<journal/>\n");
}

TEST(Journal, DeletionLinesGoOneHundredToAPartie)
{
    const IXMLJournalType journal = NewJournal();
    DeletionRecord record;
    // 250 lines make two full parts of 100 and a last part of 50.
    for (int line = 0; line < 250; ++line) {
        record.lines.append(QStringLiteral("ligne %1").arg(line));
    }
    const TXMLDetailsType details = AddDeletionRecord(*journal, record).Get_details();
    ASSERT_EQ(details.Count(), 3);
    const int expectedLines[] = {100, 100, 50};
    for (int partie = 0; partie < 3; ++partie) {
        // Parts are numbered from 1 while the getter index starts at 0.
        EXPECT_EQ(details.Get_partie(partie).Get_num(), partie + 1);
        const TXMLLignesType lignes = details.Get_partie(partie).Get_lignes();
        ASSERT_EQ(lignes.Count(), expectedLines[partie]);
        // The ind attribute restarts at 0 in each part instead of running on across parts.
        EXPECT_EQ(lignes.Get_ligne(0).Get_ind(), QStringLiteral("0"));
        EXPECT_EQ(lignes.Get_ligne(expectedLines[partie] - 1).Get_ind(),
                  QString::number(expectedLines[partie] - 1));
        EXPECT_EQ(lignes.Get_ligne(0).Get_text(), QStringLiteral("ligne %1").arg(partie * 100));
    }
    // All three parts belong to the one suppression record.
    EXPECT_EQ(journal->Get_evenements().Get_suppressions().Count(), 1);
}

TEST(Journal, GettersWithAndWithoutFallBack)
{
    // The partie has no num, and versionwin and compte hold a child element instead of text, which
    // sends each getter to its fallback.
    const IXMLJournalType journal = std::make_shared<TXMLJournalType>(
        XmlDocument::Parse("<journal><evenements><suppressions><suppression><details><partie/></details>"
                           "<versionwin><x/></versionwin><compte><x/></compte></suppression></suppressions></"
                           "evenements></journal>",
                           QStringLiteral("journal")));
    const TXMLSuppresionType record = journal->Get_evenements().Get_suppressions().Get_suppression(0);
    // A missing number has no fallback and throws EJournalValue.
    EXPECT_THROW(record.Get_details().Get_partie(0).Get_num(), EJournalValue);
    // versionwin falls back to n/c, while compte falls back to an empty string.
    EXPECT_EQ(record.Get_versionwin(), QStringLiteral("n/c"));
    EXPECT_EQ(record.Get_compte(), QString());
    // Indexing past the last record throws rather than creating one.
    EXPECT_THROW(journal->Get_evenements().Get_suppressions().Get_suppression(1), std::out_of_range);

    // Add on a fresh journal creates the missing evenements and suppressions containers on the
    // way.
    const TXMLSuppresionType added = NewJournal()->Get_evenements().Get_suppressions().Add();
    // The added record reads empty rather than n/c, and the serialised document shows it holding
    // an empty versionwin element.
    EXPECT_EQ(added.Get_versionwin(), QString());
    EXPECT_EQ(added.Document()->Serialize(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<journal><evenements><suppressions><suppression><versionwin/></suppression></suppressions>"
              "</evenements></journal>\n");
}

} // namespace
} // namespace talvo
