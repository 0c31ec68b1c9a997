// The fixtures hold every element the explorer knows, foreign elements and
// attributes, a comment, a processing instruction, CDATA, white-space values
// and sealed pairs made with the built-in settings key (see
// testdata/settings/README.md). Loading, reading every value and saving
// must give the same canonical XML.

#include "config/config_document.h"

#include "tests/test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvo {
namespace {

// Every getter of a task and of its children, each of which creates what it
// reads when it is missing.
void ReadEveryTaskValue(const TXMLTacheType &task)
{
    (void)task.Get_nom(), (void)task.Get_backuponstartup(), (void)task.Get_modebloc(),
        (void)task.Get_nettoyer();
    (void)task.Get_bitarchive(), (void)task.Get_NbBitBackup(), (void)task.Get_CurrentBitBackup();
    (void)task.Get_JSemSavNormale(), (void)task.Get_EteindreALaFin(), (void)task.Get_Ancienne();
    (void)task.Get_RunInTime(), (void)task.Get_LocalBackup(), (void)task.Get_cryptLocalBackup();
    (void)task.Get_LocDir(), (void)task.Get_AppliBefore(), (void)task.Get_AppliBeforeCmd();
    (void)task.Get_AppliBeforeWait(), (void)task.Get_AppliAfter(), (void)task.Get_AppliAfterCmd();
    (void)task.Get_nversions(), (void)task.Get_NbFichTotal(), (void)task.Get_NbFichAnal();
    (void)task.Get_NbFichASauv(), (void)task.Get_NbFichSauv(), (void)task.Get_TFichTotal();
    (void)task.Get_TFichAnal(), (void)task.Get_TFichASauv(), (void)task.Get_TFichSauv(),
        (void)task.Get_duree();
    (void)task.Get_motif(), (void)task.Get_SeuilDAge(), (void)task.Get_etat(),
        (void)task.Get_derniereexecution();
    (void)task.Get_dernieresynchro(), (void)task.Get_derniereexecutionsuccess(), (void)task.Get_heurestop();
    (void)task.Get_HeureStopAsk(), (void)task.Get_reussite();
    // The schedule's own values are read first, then each weekday and monthday entry by index, so
    // every child the fixtures hold is touched; for an empty list the loop does not run.
    const TXMLPlanificationType schedule = task.Get_planification();
    (void)schedule.Get_typedate(), (void)schedule.Get_heure();
    for (int i = 0; i < schedule.Get_weekday().Count(); ++i) {
        (void)schedule.Get_weekday().Get_wday(i);
    }
    for (int i = 0; i < schedule.Get_monthday().Count(); ++i) {
        (void)schedule.Get_monthday().Get_mday(i);
    }
    for (int i = 0; i < task.Get_fichiers().Count(); ++i) {
        (void)task.Get_fichiers().Get_fichier(i);
    }
    (void)task.Get_filtre().Get_include();
    for (int i = 0; i < task.Get_filtre().Count(); ++i) {
        (void)task.Get_filtre().Get_type(i);
    }
    // The included and excluded folder lists have the same TXMLRepertoiresType shape, so one loop
    // over a braced list of the two reads the folder and both subfolder flags of every entry in
    // each.
    for (const TXMLRepertoiresType &folders : {task.Get_repertoires(), task.Get_repExclus()}) {
        for (int i = 0; i < folders.Count(); ++i) {
            const TXMLRepertoireType folder = folders.Get_repertoire(i);
            (void)folder.Get_dossier(), (void)folder.Get_sousrepertoires(), (void)folder.Get_sousfichiers();
        }
    }
}

// Reads each top-level setting, then passes each task to ReadEveryTaskValue. After this call,
// every getter has run once on the loaded document. The round-trip test then shows whether this
// reading alone added or changed anything in the saved XML.
void ReadEveryValue(const TXMLConfigType &c)
{
    (void)c.Get_lanceravecwindows(), (void)c.Get_enleveveille(), (void)c.Get_VerifierMAJ();
    (void)c.Get_LecteurVirtuel(), (void)c.Get_RunInTime(), (void)c.Get_DelaiRetard(),
        (void)c.Get_OptionClickDroit();
    (void)c.Get_BackupPassword(), (void)c.Get_LowerCaseOnly(), (void)c.Get_PasDeCheckBox(),
        (void)c.Get_envoyermail();
    (void)c.Get_MailSMTPAuth(), (void)c.Get_langue(), (void)c.Get_motdepasseglobal(), (void)c.Get_server();
    (void)c.Get_login(), (void)c.Get_motdepasseserveur(), (void)c.Get_TotalUploaded(),
        (void)c.Get_LastUpdate();
    (void)c.Get_motdepassecryptage(), (void)c.Get_TypeCrypt(), (void)c.Get_LastNbSec();
    (void)c.Get_LockSessionStartup(), (void)c.Get_PWDSaved(), (void)c.Get_SocksType(), (void)c.Get_Port();
    (void)c.Get_Portmail(), (void)c.Get_SocksServer(), (void)c.Get_PenseBete(), (void)c.Get_SocksPort();
    (void)c.Get_SocksAuth(), (void)c.Get_SocksUserName(), (void)c.Get_SocksPassword(),
        (void)c.Get_AttemptsMax();
    (void)c.Get_AttemptsDeleay(), (void)c.Get_MaxUpload(), (void)c.Get_IfTempDirDefaut(),
        (void)c.Get_TempDir();
    (void)c.Get_compression(), (void)c.Get_mailserver(), (void)c.Get_maildestinataire(),
        (void)c.Get_mailexpediteur();
    (void)c.Get_MailSMTPUser(), (void)c.Get_MailSMTPPassword();
    // With zero tasks the loop does not run; otherwise the index runs from 0 to Count() - 1 and
    // reaches each task element once.
    const TXMLTachesType tasks = c.Get_taches();
    for (int i = 0; i < tasks.Count(); ++i) {
        ReadEveryTaskValue(tasks.Get_tache(i));
    }
}

// Parameterised by fixture file name: every test runs once for each name in
// INSTANTIATE_TEST_SUITE_P, so each check must hold for both the UTF-8 and the windows-1252
// fixture.
class ConfigRoundTrip : public ::testing::TestWithParam<const char *> {
protected:
    QString Fixture() const { return test::FixturePath(QString::fromLatin1(GetParam())); }
    QString SavedPath() const { return folder_.filePath(QStringLiteral("config.cfg")); }

    // QTemporaryDir removes its folder when the fixture is destroyed, so each test saves into a
    // fresh folder and never sees another test's config.cfg.
    QTemporaryDir folder_;
};

// The test fails if a getter adds an element that was already present, or if saving drops foreign
// content. Either change would make the two canonical forms differ.
TEST_P(ConfigRoundTrip, LoadReadEverythingAndSaveLosesNothing)
{
    const IXMLConfigType config = LoadConfig(Fixture(), test::ContextWithoutStore());
    ReadEveryValue(*config);
    config->SaveTo(SavedPath());

    EXPECT_TRUE(test::XmllintAccepts(SavedPath()));
    EXPECT_EQ(test::CanonicalXml(SavedPath()).toStdString(), test::CanonicalXml(Fixture()).toStdString());
    // The declaration is checked on the raw bytes because canonical XML leaves it out. The saved
    // file must start with this exact UTF-8 line even when the fixture was windows-1252.
    EXPECT_TRUE(test::ReadFile(SavedPath()).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
    // 0600 is read and write for the owner only, and this file holds the password values read
    // below.
    EXPECT_EQ(test::FileMode(SavedPath()), 0600u);
}

// Both fixtures must decode to the same strings. Characters such as é or € therefore show that the
// windows-1252 file is converted when it is loaded.
TEST_P(ConfigRoundTrip, ValuesReadAsTheBackupProgramWroteThem)
{
    const IXMLConfigType config = LoadConfig(Fixture(), test::ContextWithoutStore());
    EXPECT_EQ(config->Get_motdepasseglobal(), QStringLiteral("Protégé-1"));
    EXPECT_EQ(config->Get_motdepasseserveur(), QStringLiteral("connexion€2"));
    EXPECT_EQ(config->Get_motdepassecryptage(), QStringLiteral("1234-PIN"));
    EXPECT_EQ(config->Get_MailSMTPPassword(), QStringLiteral("courrier"));
    EXPECT_EQ(config->Get_login(), QStringLiteral("élodie.müller@talvo.example"));
    EXPECT_EQ(config->Get_server(), QStringLiteral("sftp12.talvo.example"));
    EXPECT_EQ(config->Get_SocksUserName(), QStringLiteral("jérôme"));
    // A value of a single space must come back as one space, not trimmed to an empty string.
    EXPECT_EQ(config->Get_PenseBete(), QStringLiteral(" "));
    EXPECT_EQ(config->Get_Port(), 22);
    EXPECT_TRUE(config->Get_RunInTime()) << "lower-case true";
    EXPECT_TRUE(config->Get_MailSMTPAuth()) << "integer text";
    // 8589934592 is 2^33, past the range of a 32-bit integer, so the total must be read as a
    // 64-bit value.
    EXPECT_EQ(config->Get_TotalUploaded(), 8589934592);
    const TXMLTacheType task = config->Get_taches().Get_tache(0);
    EXPECT_EQ(task.Get_nom(), QStringLiteral("Documents été"));
    EXPECT_EQ(task.Get_duree(), 12.5);
    // The XML text cannot hold a bare < or >, so the getter must return the text with its escaping
    // undone.
    EXPECT_EQ(task.Get_motif(), QStringLiteral("Terminé <sans erreur>"));
    EXPECT_FALSE(task.Get_filtre().Get_include());
    EXPECT_EQ(task.Get_repExclus().Get_repertoire(0).Get_dossier(),
              QStringLiteral("C:\\Users\\élodie\\Documents\\Cache"));
}

// Only the two set elements may change. Port keeps its source="assistant" attribute when its text
// is rewritten.
TEST_P(ConfigRoundTrip, WritingChangesOnlyTheWrittenElements)
{
    const IXMLConfigType config = LoadConfig(Fixture(), test::ContextWithoutStore());
    config->Set_Port(2222);
    config->Set_server(QStringLiteral("sftp30.talvo.example"));
    config->SaveTo(SavedPath());

    QByteArray expected = test::CanonicalXml(Fixture());
    // The expected document is the canonical fixture with text replacements. A pattern that
    // matches nothing leaves that part unchanged.
    expected.replace("<Port source=\"assistant\">22</Port>", "<Port source=\"assistant\">2222</Port>");
    expected.replace("<server>sftp12</server>", "<server>sftp30</server>");
    EXPECT_EQ(test::CanonicalXml(SavedPath()).toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Encodings, ConfigRoundTrip,
                         ::testing::Values("config-utf8.cfg", "config-windows1252.cfg"));

} // namespace
} // namespace talvo
