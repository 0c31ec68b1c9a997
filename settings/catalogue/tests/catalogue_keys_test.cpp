/*
 * Checks the keys and language columns of the compiled-in translation tables. The copied keys, the
 * directly looked-up keys and the added keys must all be in the main table, with a matching count.
 * The other tables must hold their own keys. The tests also pin which language columns are filled
 * or empty and the exact list of standard dialog captions.
 */
#include "catalogue/catalogue_tables.h"
#include "catalogue/global_messages.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <QSet>

namespace talvo {
namespace {

// Keys of the main table that are looked up directly rather than copied.
QStringList DirectKeys()
{
    // One space-separated string split into keys. Each spelling, odd letter case and punctuation
    // included, is kept as written, since the table checks compare keys case-sensitively.
    return QStringLiteral(
               "str'NODISKINDRIVE strPINDlgMessage strsAdressBookServ strsDesktopServ strsDLLCorrompu "
               "strsDLLPasTrouve strsEnvoiFichJournal strsEudoraServ strsFireFoxServ strsIgnoreTmp "
               "strsLoginExisteDeja strsLoginNonRenseigne strsLogParcoursDe strsMesDocumentsServ "
               "strsNoDeltaInMB strsNomTropLong strsNowriteDir strsOutlookExpressServ strsOutlookServ "
               "strsProgressionAction strsSFTP_Arret strsSFTP_ChdirNonGere strsSFTP_DossierInexistant "
               "strsSFTP_DownloadDossierAbsent strsSFTP_DownloadFicRep strsSFTP_DownloadInexistant "
               "strsSFTp_DownloadNonGere strsSFTP_DownloadPasDespace strsSFTP_EffaceConfusion "
               "strsSFTp_EffaceFichierInexistant strsSFTP_EffaceNonGere strsSFTP_EffaceNonvide "
               "strsSFTP_Firewall strsSFTP_Impossibleconnecter strsSFTP_ImpossibleConnecter2 "
               "strsSFTP_Inconnu strsSFTP_ListNexistePas strsSFTP_ListNonGere strsSFTP_Maintenance "
               "strsSFTP_MkDirDroits strsSFTP_MkDirExistePas strsSFTp_MkDirNonGere strsSFTP_MkDirQuota "
               "strsSFTP_paramcorrect strsSFTP_Pasderreur strsSFTP_PbConnexion strsSFTP_Reconnexion "
               "strsSFTp_RecupNongere strsSFTP_RecupParentInexistant strsSFTP_RenameDroits "
               "strsSFTP_RenameExisteDeja strsSFTP_RenameExistePas strsSFTP_RenameNonGere "
               "strsSFTP_ServerPort strsSFTP_UploadEcriture strsSFTP_UploadExistePas "
               "strsSFTP_UploadNonGere strsSFTP_UploadQuota strsThunderbirdServ strsTraitementDe "
               "strsUploadInterdit")
        .split(u' ');
}

// Keys the session tool logs that the first table lacked: the check of a
// sent file's attributes and the two size checks of a transfer.
QStringList AddedKeys()
{
    return {"strsSFTP_ErreurCode", "strs_SFTP_Taille", "strsSFTP_TailleRecue"};
}

std::size_t Column(Language language)
{
    // Column 0 is French: Anglais, index 2, maps to column 1.
    return static_cast<std::size_t>(DispatcherIndex(language) - 1);
}

int TextCount(const TranslationTable &table, Language language)
{
    int count = 0;
    for (const QString &key : table.Keys(EntryKind::Strings)) {
        // Counts the keys whose text in that column is non-empty. The optional is dereferenced
        // without a check because each key comes from the same table's Keys.
        count += table.StoredTexts(EntryKind::Strings, key)->at(Column(language)).isEmpty() ? 0 : 1;
    }
    return count;
}

void ExpectTableHolds(const TranslationTable &table, const QStringList &keys)
{
    // An ASSERT in a void helper returns from the helper only. A table with load problems prints
    // them one per line and skips the key checks, while the calling test goes on.
    ASSERT_TRUE(table.Problems().isEmpty()) << table.Problems().join(u'\n').toStdString();
    const QStringList stored = table.Keys(EntryKind::Strings);
    for (const QString &key : keys) {
        // Spelled exactly as listed, letter case included.
        EXPECT_TRUE(stored.contains(key)) << key.toStdString();
    }
}

TEST(CatalogueKeys, CopiedKeysAreTheListedOnes)
{
    const QStringList copied = CopiedMessageKeys();
    // The list must have 257 entries and 257 distinct ones, so it holds no duplicate.
    EXPECT_EQ(copied.size(), 257);
    EXPECT_EQ(QSet<QString>(copied.begin(), copied.end()).size(), 257);
    EXPECT_FALSE(copied.contains(QStringLiteral("strsDLLCorrompu")));
    for (const QString &key : DirectKeys()) {
        EXPECT_FALSE(copied.contains(key)) << key.toStdString();
    }
}

TEST(CatalogueKeys, MainTableHoldsEveryListedKeyAndNothingElse)
{
    const QStringList listed = CopiedMessageKeys() + DirectKeys() + AddedKeys();
    ExpectTableHolds(MainTable(), listed);
    // 318 is the 257 copied keys plus the 61 direct keys. A table that holds every listed key and
    // nothing more gives exactly this count plus the three added keys.
    EXPECT_EQ(MainTable().Keys(EntryKind::Strings).size(), 318 + AddedKeys().size());
}

TEST(CatalogueKeys, OtherTablesHoldTheirKeys)
{
    ExpectTableHolds(SettingsWindowTable(), {"strsConfirmQuitter", "strsConfirmSUpprimer"});
    ExpectTableHolds(DataModuleTable(), {"strsDLLCorrompu", "strsDLLPasTrouve", "strsImportConfig"});
}

TEST(CatalogueKeys, EveryMessageHasFrenchAndEnglishAndNoDutch)
{
    for (const TranslationTable *table : {&MainTable(), &SettingsWindowTable(), &DataModuleTable()}) {
        const int keys = static_cast<int>(table->Keys(EntryKind::Strings).size());
        EXPECT_EQ(TextCount(*table, Language::Francais), keys);
        EXPECT_EQ(TextCount(*table, Language::Anglais), keys);
        // Dutch has a column but no text in any table. Its lookups rely on the French fall-back of
        // CopyMessages, which the global message tests expect.
        EXPECT_EQ(TextCount(*table, Language::Hollandais), 0);
    }
}

TEST(CatalogueKeys, TextsLeftEmptyOnPurpose)
{
    const auto badKey = MainTable().StoredTexts(EntryKind::Strings, QStringLiteral("strsBadKey"));
    ASSERT_TRUE(badKey.has_value());
    // strsBadKey lacks Italian but has Spanish, so in Italian it reads the French text, as
    // FollowTheLanguage expects.
    EXPECT_TRUE(badKey->at(Column(Language::Italien)).isEmpty());
    EXPECT_FALSE(badKey->at(Column(Language::Espagnol)).isEmpty());

    // The settings window's two messages exist in French and English only.
    for (const QString &key : SettingsWindowTable().Keys(EntryKind::Strings)) {
        const auto texts = SettingsWindowTable().StoredTexts(EntryKind::Strings, key);
        for (const Language language : {Language::Italien, Language::Espagnol, Language::Allemand}) {
            EXPECT_TRUE(texts->at(Column(language)).isEmpty()) << key.toStdString();
        }
    }
}

TEST(CatalogueKeys, StandardDialogCaptions)
{
    const QStringList names = {"Abort", "All",    "Cancel",      "Confirm", "Error",
                               "Help",  "Ignore", "Information", "No",      "No To All",
                               "OK",    "Retry",  "Warning",     "Yes",     "Yes To All"};
    // QStringList equality is ordered, so the captions must come in exactly this order, with none
    // added or missing.
    EXPECT_EQ(MainTable().Keys(EntryKind::DlgsCaptions), names);
}

} // namespace
} // namespace talvo
