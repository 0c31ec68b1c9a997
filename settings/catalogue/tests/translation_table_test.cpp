/*
 * Checks TranslationTable against a small table parsed from inline TSV and against the program's
 * MainTable and DataModuleTable catalogues. Lookups go through Text, or through Message for the
 * Strings kind. Each case row is named with SCOPED_TRACE, so a failure points at its row. The
 * parsing tests feed bad data to FromTsv and expect exactly one problem per input, with a given
 * prefix, while the bad line is left out of the table.
 */
#include "catalogue/catalogue_tables.h"
#include "catalogue/translation_table.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

QByteArray WithHeader(const char *lines)
{
    return QByteArray("kind\tkey\tFRA\tENG\tITA\tESP\tDEU\tNLD\n") + lines;
}

// Built once on first use and shared by both lookup tests. It holds the same key "strsOnlyFrench"
// under two kinds, a row with only French, a row with no French and a row of escapes.
const TranslationTable &SmallTable()
{
    static const TranslationTable table =
        TranslationTable::FromTsv(WithHeader("stStrings\tstrPINDlgMessage\tfr\ten\t\tes\t\t\n"
                                             "stStrings\tstrsOnlyFrench\tseul\t\t\t\t\t\n"
                                             "stStrings\tstrsNoFrench\t\ten\t\t\t\t\n"
                                             "stCaptions\tstrsOnlyFrench\tcaption\tCaption\t\t\t\t\n"
                                             "stStrings\tstrsEscapes\tA\\nB\\tC\\\\D\t\t\t\t\t\n"));
    return table;
}

// One lookup row: `what` names the row in failure output, and `expected` is the text Text must
// return for that kind, key and language.
struct LookupCase {
    const char *what;
    const char *key;
    EntryKind kind;
    Language language;
    QString expected;
};

TEST(TranslationTable, LookupIgnoresCaseAndFallsBackToFrench)
{
    // The PIN row has empty ITA, DEU and NLD columns, so those languages return the French "fr".
    // For "strsNoFrench", Italian is empty and the French fall-back is empty too, so the result is
    // "".
    const LookupCase cases[] = {
        {"exact key", "strPINDlgMessage", EntryKind::Strings, Language::Anglais, "en"},
        {"other letter case", "strPinDlgMessage", EntryKind::Strings, Language::Anglais, "en"},
        {"all upper case", "STRPINDLGMESSAGE", EntryKind::Strings, Language::Espagnol, "es"},
        {"empty Italian falls back", "strPinDlgMessage", EntryKind::Strings, Language::Italien, "fr"},
        {"empty Dutch falls back", "strPinDlgMessage", EntryKind::Strings, Language::Hollandais, "fr"},
        {"French itself", "strPinDlgMessage", EntryKind::Strings, Language::Francais, "fr"},
        {"only French", "strsOnlyFrench", EntryKind::Strings, Language::Allemand, QString::fromUtf8("seul")},
        {"no French, language empty", "strsNoFrench", EntryKind::Strings, Language::Italien, ""},
        {"no French, language set", "strsNoFrench", EntryKind::Strings, Language::Anglais, "en"},
        {"missing key", "strsNotThere", EntryKind::Strings, Language::Anglais, ""},
        {"empty key", "", EntryKind::Strings, Language::Francais, ""},
        {"same key, other kind", "strsOnlyFrench", EntryKind::Captions, Language::Anglais, "Caption"},
        {"kind without the key", "strsOnlyFrench", EntryKind::Hints, Language::Francais, ""},
        {"escapes undone", "strsEscapes", EntryKind::Strings, Language::Francais, "A\nB\tC\\D"},
    };
    // ASSERT rather than EXPECT: if the fixture itself failed to parse, the lookups below would
    // fail for the wrong reason, so the test stops here and prints the problems.
    ASSERT_TRUE(SmallTable().Problems().isEmpty()) << SmallTable().Problems().join(u'\n').toStdString();
    for (const LookupCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SmallTable().Text(c.kind, QString::fromLatin1(c.key), c.language), c.expected);
    }
}

TEST(TranslationTable, KeysKeepTheirStoredSpellingAndOrder)
{
    // The stored spelling "strPINDlgMessage" comes back, not the case-folded index key, and rows
    // keep their file order within one kind.
    EXPECT_EQ(SmallTable().Keys(EntryKind::Strings),
              QStringList({"strPINDlgMessage", "strsOnlyFrench", "strsNoFrench", "strsEscapes"}));
    EXPECT_EQ(SmallTable().Keys(EntryKind::Captions), QStringList({"strsOnlyFrench"}));
}

struct BrokenCase {
    const char *what;
    QByteArray data;
    const char *problem;
};

TEST(TranslationTable, UnreadableLinesAreReportedAndLeftOut)
{
    const BrokenCase cases[] = {
        {"no header", "stStrings\tk\ta\tb\tc\td\te\t\n", "line 1: the header"},
        {"empty data", "", "line 1: the header"},
        {"too few columns", WithHeader("stStrings\tk\ta\tb\n"), "line 2: 4 columns instead of 8"},
        {"too many columns", WithHeader("stStrings\tk\ta\tb\tc\td\te\tf\tg\n"), "line 2: 9 columns"},
        {"unknown kind", WithHeader("stNothing\tk\ta\t\t\t\t\t\n"), "line 2: unknown kind \"stNothing\""},
        {"empty key", WithHeader("stStrings\t\ta\t\t\t\t\t\n"), "line 2: empty key"},
        {"unknown escape", WithHeader("stStrings\tk\ta\\x\t\t\t\t\t\n"),
         "line 2: unknown escape in column 3"},
        {"escape cut short", WithHeader("stStrings\tk\t\t\t\t\t\ta\\\n"),
         "line 2: unknown escape in column 8"},
        {"key twice, other case",
         WithHeader("stStrings\tstrsA\ta\t\t\t\t\t\nstStrings\tSTRSa\tb\t\t\t\t\t\n"),
         "line 3: key \"STRSa\" is already in the table"},
    };
    for (const BrokenCase &c : cases) {
        SCOPED_TRACE(c.what);
        const TranslationTable table = TranslationTable::FromTsv(c.data);
        // Exactly one problem each, because ReadLine stops at the first check a line fails and
        // FromTsv stops at a bad header.
        ASSERT_EQ(table.Problems().size(), 1);
        // A prefix match, so a message can add detail after the part checked here, such as the
        // header text or "instead of 8".
        EXPECT_TRUE(table.Problems().front().startsWith(QString::fromLatin1(c.problem)))
            << table.Problems().front().toStdString();
    }
    // The first of two equal keys stays.
    const TranslationTable twice = TranslationTable::FromTsv(
        WithHeader("stStrings\tstrsA\tfirst\t\t\t\t\t\nstStrings\tstrsa\tsecond\t\t\t\t\t\n"));
    // "strsA" and "strsa" fold alike; the second line is refused, so the lookup returns the first
    // line's text.
    EXPECT_EQ(twice.Message(QStringLiteral("strsA"), Language::Francais), QStringLiteral("first"));
}

TEST(TranslationTable, WindowsLineEndsAndBlankLinesAreAccepted)
{
    // The header and the data line end in "\r\n" and a blank line lies between them. The test
    // checks that this gives no problems and that the entry stays readable.
    const TranslationTable table = TranslationTable::FromTsv(
        "kind\tkey\tFRA\tENG\tITA\tESP\tDEU\tNLD\r\n\r\nstStrings\tk\tfr\ten\t\t\t\t\r\n");
    EXPECT_TRUE(table.Problems().isEmpty());
    // "K" finds the entry stored as "k", because the index compares case-folded keys.
    EXPECT_EQ(table.Message(QStringLiteral("K"), Language::Anglais), QStringLiteral("en"));
}

struct CatalogueCase {
    const char *key;
    Language language;
    const char *expected; // UTF-8
};

// The catalogue itself, as the other parts of the program see it.
TEST(TranslationTable, MainTableLookups)
{
    // The Dutch and Italian rows expect the French text, which shows the fall-back at work on the
    // real data. The empty expectation for "strsSFTP_EffaceFichierNonGere" means both the French
    // text and the fall-back are empty.
    const CatalogueCase cases[] = {
        {"strPinDlgMessage", Language::Francais,
         "Le PIN code saisi dans les paramètres du logiciel \n"
         "ne correspond pas à celui utilisé pour crypter \n"
         "le fichier en cours de décryptage !\n\nQue voulez vous faire ?"},
        {"STRSMYBACKUP", Language::Anglais, "My Backup"},
        {"strsMyBackup", Language::Hollandais, "Ma Sauvegarde"},
        {"strsPartage", Language::Hollandais, "Disque dur en ligne"},
        {"strsBadKey", Language::Italien, "Mauvaise clée"},
        {"strsBadKey", Language::Allemand, "Falscher Schlüssel"},
        {"strsSFTP_Firewall", Language::Anglais,
         "If your internet connection is working then verify that your firewall does not block this software "
         "or the %d port."},
        {"strsErreurExecution", Language::Francais,
         "Fin de la restauration. \nUne ou plusieurs erreur se sont produites, \n"
         "merci de consulter le fichier lastrestore.log pour plus de détail"},
        {"strsSFTP_EffaceFichierNonGere", Language::Francais, ""},
        {"strs_SFTP_Taille", Language::Anglais,
         "The uploaded file (%s) has another size on the server: %s bytes instead of %s."},
    };
    for (const CatalogueCase &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(MainTable().Message(QString::fromLatin1(c.key), c.language), QString::fromUtf8(c.expected));
    }
}

TEST(TranslationTable, MainTableOtherKinds)
{
    EXPECT_EQ(MainTable().Text(EntryKind::DlgsCaptions, QStringLiteral("Yes To All"), Language::Francais),
              QStringLiteral("O&ui pour tout"));
    EXPECT_EQ(MainTable().Text(EntryKind::Captions, QStringLiteral("versUSB"), Language::Anglais),
              QStringLiteral("Transfer %s onto a USB key"));
    const QStringList columns = {"Nom", "Taille", "Date", "Version"};
    // Collections keys carry the column index inside the key, so each of the four column captions
    // is looked up by its own key.
    for (int i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(MainTable().Text(EntryKind::Collections,
                                   QStringLiteral("spSkinListView1.Columns[%1].Caption").arg(i),
                                   Language::Francais),
                  columns[i]);
    }
}

TEST(TranslationTable, DataModuleTableReadInFrench)
{
    // The expected texts are UTF-8 literals, so accented letters must survive FromTsv's UTF-8
    // decoding.
    EXPECT_EQ(
        DataModuleTable().Message(QStringLiteral("strsImportConfig"), Language::Francais),
        QString::fromUtf8("Un fichier de configuration du logiciel de backup existe sur ce poste (%s).\n"
                          "Voulez vous importer les paramètres du compte qu'il contient dans explorer ?\n"));
    EXPECT_EQ(DataModuleTable().Message(QStringLiteral("strsDLLPasTrouve"), Language::Francais),
              QString::fromUtf8("%s pas trouvée"));
}

} // namespace
} // namespace talvo
