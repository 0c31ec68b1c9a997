// Folder walks of the restore job against the test sshd: letter case from
// "dir.case", the newest version inside the date filter, "upload.tmp", the
// "_log" folder, a "dir.case" that cannot be fetched, block-mode deltas and
// their referents, and hostile names.

#include "restore_fixture.h"

#include "restore/file_date.h"
#include "restore/restore_report.h"
#include "session/sftp_result.h"

#include "dates/date_time.h"
#include "delta/tests/delta_writer.h"
#include "qstring_printer.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <unistd.h>

namespace talvo::testing_support {
namespace {

// Turns an ISO UTC time into a TDateTime day count: days since the Unix epoch, plus 25569, the
// TDateTime value of that epoch. For example, "2025-01-01T00:00:00Z" is 20089 days after the
// epoch, giving 45658.0.
TDateTime DateOf(const char *isoUtc)
{
    const QDateTime at = QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODateWithMs);
    return 25569.0 + double(at.toMSecsSinceEpoch()) / 86400000.0;
}

// Builds a dated remote name, "DATET", the date's hex form, "-", then the name; the date filter
// and the newest-version choice in these tests go by this prefix.
std::string Dated(const char *isoUtc, const std::string &name)
{
    return "DATET" + DateToHex(DateOf(isoUtc)).toStdString() + "-" + name;
}

// Whole seconds, for comparison with FileTimeOf; the expected times are a whole second below the
// time in the version's name.
std::int64_t SecondsOf(const char *isoUtc)
{
    return QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODate).toSecsSinceEpoch();
}

QString Selected(const std::string &name)
{
    return QString::fromStdString(name);
}

class TWalkTest : public TRestoreJobTest {
protected:
    // docs/: a dir.case naming it "Docs", three versions of one file in two
    // letter cases, upload.tmp, a "_log" folder and a plain sub-folder.
    void PutDocs()
    {
        const std::string docs = folder_ + "/docs";
        PutFolder(docs);
        // The first line maps the remote folder to a local path whose last part, "Docs", gives the
        // restored folder its letter case; the file itself is named in mixed case here.
        PutFile(docs + "/Dir.Case", "/votrecompte/" + folder_ + "/docs;C:\\Users\\Docs\r\nignored");
        // Two versions in lower case and the newest, from April, in mixed case: the walk must pick
        // the April one and name the file after it.
        PutFile(docs + "/" + Dated("2025-01-02T00:00:10Z", "rapport.txt.fic"), "v1");
        PutFile(docs + "/" + Dated("2025-04-02T00:00:17.600Z", "Rapport.TXT.fic"), "v2");
        PutFile(docs + "/" + Dated("2025-03-02T00:00:10Z", "rapport.txt.fic"), "v1b");
        // Restored as nothing; the walk skips it, logs it and raises RestoreHadErrors.
        PutFile(docs + "/upload.tmp", "partial");
        PutFolder(docs + "/_log");
        PutFile(docs + "/_log/2025-3-11.xml.zip", "journal");
        PutFolder(docs + "/sub");
        PutFile(docs + "/sub/notes.txt.fic", "notes");
    }
};

TEST_F(TWalkTest, AWalkRestoresTheNewestVersionsUnderTheBackedUpLetterCase)
{
    PutDocs();
    Connect();
    // The result is still 0 even though upload.tmp sets the error flag.
    EXPECT_EQ(Restore(folder_, {QStringLiteral("docs")}), 0);
    EXPECT_EQ(ReadLocal("Docs/Rapport.TXT"), "v2");
    // Only the newest version is written, so the older lower-case name is absent.
    EXPECT_FALSE(LocalExists("Docs/rapport.txt"));
    // The version's name carries 17.600 seconds; the file time expected is 16.
    EXPECT_EQ(FileTimeOf(Dest() + QStringLiteral("/Docs/Rapport.TXT")), SecondsOf("2025-04-02T00:00:16Z"));
    EXPECT_EQ(ReadLocal("Docs/sub/notes.txt"), "notes");
    for (const char *absent : {"docs", "Docs/Dir.Case", "Docs/_log", "Docs/upload.tmp"})
        EXPECT_FALSE(LocalExists(absent)) << absent;
    // upload.tmp is skipped, logged, and the job ends with the error box.
    EXPECT_TRUE(context_->RestoreHadErrors);
    const QString docs = QString::fromStdString(folder_) + QStringLiteral("/docs/");
    EXPECT_TRUE(ShownLine(QStringLiteral("Récupération de (/") + docs + QStringLiteral(")...")));
    EXPECT_TRUE(ShownLine(QStringLiteral("Parcours de (/") + docs + QStringLiteral("sub/)")));
    EXPECT_TRUE(
        ShownLine(QStringLiteral("Fichier tmp ignoré [") + Dest() + QStringLiteral("/Docs/upload.tmp]")));
    EXPECT_TRUE(
        SavedLog().contains(QStringLiteral("Récupération de (/") + docs + QStringLiteral("Rapport.TXT)")));
    EXPECT_EQ(tool_->CurrentDir, QStringLiteral("/votrecompte/") + QString::fromStdString(folder_))
        << "the session is back in the selection's folder";
}

TEST_F(TWalkTest, TheDateFilterChoosesAmongTheVersionsInsideIt)
{
    PutDocs();
    Connect();
    // Local time is UTC here: both ends included.
    dateFilter_.Publish({filterCustomRange, DateOf("2025-01-01T00:00:00Z"), DateOf("2025-03-03T00:00:00Z")});
    EXPECT_EQ(Restore(folder_, {QStringLiteral("docs")}), 0);
    EXPECT_EQ(ReadLocal("Docs/rapport.txt"), "v1b");
    EXPECT_FALSE(LocalExists("Docs/Rapport.TXT"));

    // A selected version outside the filter is skipped without error.
    std::filesystem::remove_all(local_->Path() / "dest");
    std::filesystem::create_directory(local_->Path() / "dest");
    // Selecting the April version directly still respects the filter: it yields 0, writes nothing
    // and sets no error flag.
    EXPECT_EQ(Restore(folder_ + "/docs", {Selected(Dated("2025-04-02T00:00:17.600Z", "Rapport.TXT.fic"))}),
              0);
    EXPECT_FALSE(LocalExists("Rapport.TXT"));
    EXPECT_FALSE(context_->RestoreHadErrors);
}

// A "dir.case" the server refuses to read: the folder is made under its remote
// name but left empty, and the download's result becomes the folder's.
class TLockedDirCaseTest : public TWalkTest {
protected:
    // The dir.case is handed to root and left readable by its owner only, so the session's account
    // cannot read it; chown needs the test to run with that right, or the assertion fails.
    void PutLockedFolder(const std::string &path, const std::string &dirCase = "locked")
    {
        PutFolder(path);
        PutFile(path + "/dir.case", dirCase);
        const auto file = servers_->chroot / "votrecompte" / path / "dir.case";
        ASSERT_EQ(::chown(file.c_str(), 0, 0), 0);
        std::filesystem::permissions(file, std::filesystem::perms::owner_read);
        // A file and a nested folder that must stay unrestored once dir.case cannot be read.
        PutFile(path + "/" + Dated("2025-01-02T00:00:10Z", "dedans.txt.fic"), "never restored");
        PutFolder(path + "/inner");
        PutFile(path + "/inner/profond.txt.fic", "never restored");
    }
    QString DirCaseError(const std::string &folder) const
    {
        return QStringLiteral("Erreur de restauration: /") + QString::fromStdString(folder) +
               QStringLiteral("/dir.case");
    }
};

TEST_F(TLockedDirCaseTest, ASelectedFolderIsMadeEmptyAndItsFailureEndsTheJob)
{
    PutLockedFolder(folder_ + "/locked");
    PutFolder(folder_ + "/after");
    PutFile(folder_ + "/after/apres.txt.fic", "after");
    Connect();
    // "after" comes after the failing selected folder and is never reached.
    EXPECT_EQ(Restore(folder_, {QStringLiteral("locked"), QStringLiteral("after")}), srError);
    EXPECT_TRUE(std::filesystem::is_directory(local_->Path() / "dest" / "locked"));
    EXPECT_TRUE(std::filesystem::is_empty(local_->Path() / "dest" / "locked"));
    EXPECT_FALSE(LocalExists("after")) << "the failure ends the job";
    EXPECT_TRUE(ShownLine(DirCaseError(folder_ + "/locked"))) << SavedLog().toStdString();
    EXPECT_TRUE(context_->RestoreHadErrors);
}

TEST_F(TLockedDirCaseTest, ASubFolderThatIsNotTheLastFailsTheJobAndItsSiblingsAreRestored)
{
    // Made between its siblings, so that it is walked neither first nor last
    // in the server's creation or reverse order.
    const std::string top = folder_ + "/top";
    PutFolder(top);
    PutFolder(top + "/a");
    PutFile(top + "/a/un.txt.fic", "one");
    PutLockedFolder(top + "/b");
    PutFolder(top + "/c");
    PutFile(top + "/c/trois.txt.fic", "three");
    Connect();
    // Unlike a failing selected folder, a failing sub-folder lets the walk go on to "c", yet the
    // job still ends with srError.
    EXPECT_EQ(Restore(folder_, {QStringLiteral("top")}), srError);
    EXPECT_EQ(ReadLocal("top/a/un.txt"), "one");
    EXPECT_EQ(ReadLocal("top/c/trois.txt"), "three");
    EXPECT_TRUE(std::filesystem::is_directory(local_->Path() / "dest" / "top" / "b"));
    EXPECT_TRUE(std::filesystem::is_empty(local_->Path() / "dest" / "top" / "b"));
    EXPECT_TRUE(ShownLine(DirCaseError(top + "/b"))) << SavedLog().toStdString();
    EXPECT_EQ(tool_->CurrentDir, QStringLiteral("/votrecompte/") + QString::fromStdString(folder_))
        << "the session is back in the selection's folder";
}

TEST_F(TWalkTest, AStopWhileADirCaseArrivesEndsTheJobAsStopped)
{
    const std::string big = folder_ + "/big";
    PutFolder(big);
    // Four MiB after the mapping line keep the download long enough for a progress callback to
    // come while the dir.case is still arriving.
    PutFile(big + "/dir.case", "/votrecompte/" + folder_ + "/big;C:\\Big\r\n" + PatternBytes(4 * 1024 * 1024));
    PutFile(big + "/dedans.txt.fic", "never restored");
    Connect();
    // The first progress report requests the stop.
    window_.OnProgress = [this](const TProgressView &) { control_.RequestStop(); };
    // A stop ends the job with 0, not with an error, and nothing inside the folder is restored.
    EXPECT_EQ(Restore(folder_, {QStringLiteral("big")}), 0);
    EXPECT_TRUE(control_.StopSeen());
    EXPECT_FALSE(LocalExists("big/dedans.txt"));
    EXPECT_TRUE(SavedLog().contains(CatalogueLine("strsSFTP_Arret"))) << SavedLog().toStdString();
    EXPECT_FALSE(context_->RestoreHadErrors);
}

TEST_F(TWalkTest, ASelectedLogFolderIsPassedOver)
{
    PutDocs();
    Connect();
    // Selecting the "_log" folder directly writes nothing and still returns 0.
    EXPECT_EQ(Restore(folder_ + "/docs", {QStringLiteral("_log")}), 0);
    EXPECT_TRUE(std::filesystem::is_empty(local_->Path() / "dest"));
}

// A block-mode task: a base file, two delta versions of it, and a base file
// without delta.
class TBlockModeTest : public TRestoreJobTest {
protected:
    // 6000 bytes: 3000 'a' followed by 3000 'b'.
    static std::string Base() { return std::string(3000, 'a') + std::string(3000, 'b'); }
    // "changed", then the base's first 3000 bytes.
    static std::string Rebuilt() { return "changed" + std::string(3000, 'a'); }

    // Writes, with TDeltaWriter, a delta stream that turns Base() into Rebuilt() using the literal
    // "changed"; End() closes the stream, and the bytes are copied into a string for PutSealed.
    static std::string DeltaStream()
    {
        const std::string base = Base();
        const std::string rebuilt = Rebuilt();
        const auto span = [](const std::string &s) {
            return ByteSpan(reinterpret_cast<const Byte *>(s.data()), s.size());
        };
        testing::TDeltaWriter writer;
        writer.Copy(span(base), span(rebuilt), span("changed"), {{3000, 1, 8}}).End();
        return std::string(writer.Data().begin(), writer.Data().end());
    }

    // Without the base, the newest delta has no referent anywhere. The February delta's contents
    // are no delta stream, so the tests pass only if it is never read.
    void PutTask(bool withBase)
    {
        PutFolder(TaskFolder() + "/d");
        const std::string d = TaskFolder() + "/d/";
        if (withBase)
            PutSealed(d + Dated("2025-01-12T02:00:00Z", "clients.db.bkp"), Base());
        PutSealed(d + Dated("2025-02-12T02:00:00Z", "clients.db.delta"), "an older delta, never read");
        PutSealed(d + Dated("2025-04-12T02:00:03.900Z", "clients.db.delta"), DeltaStream());
        PutSealed(d + Dated("2025-01-25T03:00:00Z", "stock.dat.bkp"), "stock");
    }

    // The local copy of the referent, kept under "referents", mirrors the task folder's path.
    std::string Referent() const
    {
        return ReadWholeFile(local_->Path() / "referents" / TaskFolder() / "d" / "clients.db");
    }
};

TEST_F(TBlockModeTest, AWalkRebuildsTheNewestDeltaAndLeavesTheBaseToIt)
{
    PutTask(true);
    Connect();
    // The walk writes the rebuilt file as clients.db; the base file is only fetched as the
    // referent, and no ".delta" name reaches the destination.
    EXPECT_EQ(Restore(TaskFolder(), {QStringLiteral("d")}), 0);
    EXPECT_EQ(ReadLocal("d/clients.db"), Rebuilt());
    EXPECT_EQ(FileTimeOf(Dest() + QStringLiteral("/d/clients.db")), SecondsOf("2025-04-12T02:00:02Z"))
        << "the delta version's date";
    EXPECT_EQ(ReadLocal("d/stock.dat"), "stock");
    EXPECT_FALSE(LocalExists("d/clients.db.delta"));
    // The base fetched to rebuild the delta is kept as the referent.
    EXPECT_EQ(Referent(), Base());
    EXPECT_FALSE(context_->RestoreHadErrors);
}

TEST_F(TBlockModeTest, ASelectedDeltaFetchesItsMissingReferentFirst)
{
    PutTask(true);
    Connect();
    EXPECT_EQ(Restore(TaskFolder() + "/d", {Selected(Dated("2025-04-12T02:00:03.900Z", "clients.db.delta"))}),
              0);
    EXPECT_EQ(ReadLocal("clients.db"), Rebuilt());
    EXPECT_EQ(Referent(), Base());
    EXPECT_FALSE(LocalExists("clients.db.delta"));
}

TEST_F(TBlockModeTest, TheOverwriteQuestionIsAboutTheRebuiltFile)
{
    PutTask(true);
    Connect();
    const QString delta = Selected(Dated("2025-04-12T02:00:03.900Z", "clients.db.delta"));
    // "Non" keeps the user's copy; "Oui" replaces it with the rebuilt file.
    const struct {
        TOverwriteAnswer answer;
        std::string content;
    } cases[] = {{TOverwriteAnswer::Non, "the user's copy"}, {TOverwriteAnswer::Oui, Rebuilt()}};
    for (const auto &c : cases) {
        WriteLocal("clients.db", "the user's copy");
        window_.QueueOverwrite(c.answer);
        EXPECT_EQ(Restore(TaskFolder() + "/d", {delta}), 0);
        // The question names the rebuilt file's path, not the delta's.
        EXPECT_EQ(window_.CallsOf(QStringLiteral("ConfirmOverwrite")).last(),
                  Dest() + QStringLiteral("/clients.db"));
        EXPECT_EQ(ReadLocal("clients.db"), c.content);
        EXPECT_FALSE(LocalExists("clients.db.delta"));
    }
}

TEST_F(TBlockModeTest, AStopWhileTheReferentArrivesEndsTheJobAsStopped)
{
    PutTask(true);
    Connect();
    window_.OnProgress = [this](const TProgressView &) { control_.RequestStop(); };
    EXPECT_EQ(Restore(TaskFolder() + "/d", {Selected(Dated("2025-04-12T02:00:03.900Z", "clients.db.delta"))}),
              0);
    EXPECT_TRUE(control_.StopSeen());
    // A stop while the referent arrives leaves no partial referent and nothing in the destination.
    EXPECT_FALSE(std::filesystem::exists(local_->Path() / "referents" / TaskFolder() / "d" / "clients.db"));
    EXPECT_TRUE(std::filesystem::is_empty(local_->Path() / "dest"));
    const QString log = SavedLog();
    EXPECT_TRUE(log.contains(CatalogueLine("strsSFTP_Arret"))) << log.toStdString();
    // The stop is logged as a stop, not as a failure to restore the referent.
    EXPECT_FALSE(log.contains(QStringLiteral("restauration du référent"))) << log.toStdString();
    EXPECT_FALSE(context_->RestoreHadErrors);
}

TEST_F(TBlockModeTest, WithoutABaseFileTheJobFailsWithTheReferentMessage)
{
    PutTask(false);
    Connect();
    // The missing referent makes the job return -1, and the message names the referent's path
    // under Referents().
    EXPECT_EQ(Restore(TaskFolder() + "/d", {Selected(Dated("2025-04-12T02:00:03.900Z", "clients.db.delta"))}),
              -1);
    const QString referent =
        Referents() + u'/' + QString::fromStdString(TaskFolder()) + QStringLiteral("/d/clients.db");
    EXPECT_TRUE(ShownLine(QStringLiteral("Le fichier référent (") + referent +
                          QStringLiteral(") est introuvable en local et sur le serveur !")));
    EXPECT_TRUE(std::filesystem::is_empty(local_->Path() / "dest"));
}

TEST_F(TBlockModeTest, AWalkWhoseFilterLeavesNoDeltaRestoresTheBase)
{
    PutTask(true);
    Connect();
    // Both deltas, February 12 and April 12, fall after this range, while the base (January 12)
    // and stock.dat (January 25) fall inside it, so the base itself is restored as clients.db.
    dateFilter_.Publish({filterCustomRange, DateOf("2025-01-01T00:00:00Z"), DateOf("2025-02-01T00:00:00Z")});
    EXPECT_EQ(Restore(TaskFolder(), {QStringLiteral("d")}), 0);
    EXPECT_EQ(ReadLocal("d/clients.db"), Base());
    EXPECT_EQ(ReadLocal("d/stock.dat"), "stock");
}

// Names an SFTP server on Linux can hold: a clean name that is ".." or holds "\".
TEST_F(TRestoreJobTest, HostileNamesAreRefusedCountedAndNothingIsWrittenOutside)
{
    const std::string piege = folder_ + "/piege";
    PutFolder(piege);
    PutFile(piege + "/DATET40E65AE983BEC475-sain.txt.fic", "sain");
    // On the Linux server a backslash is an ordinary character, so these names hold, but their
    // clean names would climb out of the destination on a restore.
    PutFile(piege + "/DATET40E65AE955555555-..\\..\\evasion1.txt.fic", "evasion1");
    // The part after the date is "...fic"; removing ".fic" leaves the clean name "..".
    PutFile(piege + "/DATET40E65AE95B05B05B-...fic", "dotdot");
    PutFile(piege + "/DATET40E65AE960B60B61-sous\\..\\..\\evasion3.txt.fic", "evasion3");
    PutFolder(piege + "/..\\..\\evasion4");
    PutFile(piege + "/..\\..\\evasion4/DATET40E65AE966666666-dedans.txt.fic", "dedans");
    Connect();
    const QStringList selection = {QStringLiteral("DATET40E65AE955555555-..\\..\\evasion1.txt.fic"),
                                   QStringLiteral("DATET40E65AE95B05B05B-...fic"),
                                   QStringLiteral("DATET40E65AE960B60B61-sous\\..\\..\\evasion3.txt.fic"),
                                   QStringLiteral("..\\..\\evasion4"),
                                   QStringLiteral("DATET40E65AE983BEC475-sain.txt.fic")};
    // The refused names are counted as errors, yet the job returns 0 and the one sound file is
    // restored.
    EXPECT_EQ(Restore(piege, selection), 0);
    EXPECT_EQ(ReadLocal("sain.txt"), "sain");
    EXPECT_TRUE(context_->RestoreHadErrors);
    const QString remote = QStringLiteral("/") + QString::fromStdString(piege) + u'/';
    // Each refused name is shown in its clean form; the folder's error line ends with a slash.
    for (const char *name : {"..\\..\\evasion1.txt", "..", "sous\\..\\..\\evasion3.txt", "..\\..\\evasion4/"})
        EXPECT_TRUE(
            ShownLine(QStringLiteral("Erreur de restauration: ") + remote + QString::fromLatin1(name)))
            << name;

    // The walk of the folder refuses the same names.
    std::filesystem::remove_all(local_->Path() / "dest");
    std::filesystem::create_directory(local_->Path() / "dest");
    EXPECT_EQ(Restore(folder_, {QStringLiteral("piege")}), 0);
    EXPECT_EQ(ReadLocal("piege/sain.txt"), "sain");
    // Lists everything under the local root, so a file written above "dest" by an escaping name
    // would show up in the comparison.
    std::vector<std::string> everything;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(local_->Path()))
        everything.push_back(std::filesystem::relative(entry.path(), local_->Path()).string());
    std::sort(everything.begin(), everything.end());
    EXPECT_EQ(everything,
              (std::vector<std::string>{"dest", "dest/piege", "dest/piege/sain.txt", "known_hosts", "program",
                                        "program/LastRestore.log", "referents", "temp"}));
}

} // namespace
} // namespace talvo::testing_support
