// The delete job through the worker against the test sshd: what goes, the
// lines it logs, the journal record and its zip in "_log" (or the line saying
// it could not be zipped), and the refusal of anything outside the online disk.

#include "disk_job_fixture.h"

#include "disk/remote_folder_delete.h"

#include "journal/journal_document.h"
#include "qstring_printer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

namespace talvo {
namespace {

using testing_support::PatternBytes;
using testing_support::TDiskJobTest;
using testing_support::WriteWholeFile;

// A backup-name prefix: a file carrying it together with a ".fic" ending is logged under its plain
// name, as the expected lines below show.
const char kDated[] = "DATET40E6F7D3A5C00000-";

class DeleteJob : public TDiskJobTest {
protected:
    // The journal's last "suppression" as the data module saved it.
    TXMLSuppresionType LastRecord() const
    {
        // Kept in journal_ rather than in a local, so the loaded document is still held after the
        // record is returned.
        journal_ = LoadJournal(datas_->JournalFileName());
        const TXMLSuppressionsType records = journal_->Get_evenements().Get_suppressions();
        return records.Get_suppression(records.Count() - 1);
    }
    int RecordCount() const
    {
        return LoadJournal(datas_->JournalFileName())->Get_evenements().Get_suppressions().Count();
    }
    // The texts of each "partie" of a record, in order, checking their numbering.
    static std::vector<QStringList> Parts(const TXMLSuppresionType &record)
    {
        std::vector<QStringList> parts;
        const TXMLDetailsType details = record.Get_details();
        for (int p = 0; p < details.Count(); ++p) {
            const TXMLPartieType partie = details.Get_partie(p);
            // Parts are numbered from 1, while lines carry their index from 0 as text.
            EXPECT_EQ(partie.Get_num(), p + 1);
            QStringList texts;
            const TXMLLignesType lignes = partie.Get_lignes();
            for (int l = 0; l < lignes.Count(); ++l) {
                EXPECT_EQ(lignes.Get_ligne(l).Get_ind(), QString::number(l));
                texts += lignes.Get_ligne(l).Get_text();
            }
            parts.push_back(texts);
        }
        return parts;
    }
    // A file's line: its folder below the account's root and its plain name.
    QString Deleted(const QString &belowShare) const
    {
        // The delete passes rootLen 13, which strips "/votrecompte/", so a file line starts at
        // "_share/".
        return Line("strsLogSuppressionDe") + QStringLiteral("_share/") + QString::fromStdString(folder_) +
               u'/' + belowShare;
    }
    // A folder's line keeps the "/" before the online disk, which shows under its display name.
    QString DeletedFolder(const QString &belowShare) const
    {
        // Folder lines are expected with the online disk's display name in place of "_share".
        return Line("strsLogSuppressionDe") + QStringLiteral("/Disque dur en ligne/") +
               QString::fromStdString(folder_) + u'/' + belowShare;
    }
    QStringList LogLines() const { return window_.CallsOf(QStringLiteral("ShowLogLine")); }

    mutable IXMLJournalType journal_;
};

TEST_F(DeleteJob, AFolderGoesWithItsFilesSubFoldersAndLetterCaseFile)
{
    PutShareFolder("photos");
    PutShareFile("photos/" + std::string(kDated) + "plage.jpg.fic", "jpg");
    PutShareFile("photos/dir.case", "Photos");
    PutShareFolder("photos/2025");
    PutShareFile("photos/2025/noel.png", "png");
    PutShareFolder("photos/empty");
    StartDiskWorker();
    ASSERT_TRUE(GoTo(Share()));

    // Request fields here: the job, no target folder, the selected remote entries and no local
    // files.
    ASSERT_TRUE(Run(TJobRequest{jobDelete, {}, {ShareEntry("photos")}, {}}));

    EXPECT_FALSE(std::filesystem::exists(ShareSide("photos")));
    EXPECT_FALSE(worker_->JobFailed());
    // No line for "dir.case"; each folder's line after its content's.
    QStringList lines = LogLines();
    EXPECT_EQ(lines.last(), DeletedFolder(QStringLiteral("photos/")));
    EXPECT_LT(lines.indexOf(Deleted(QStringLiteral("photos/2025/noel.png"))),
              lines.indexOf(DeletedFolder(QStringLiteral("photos/2025/"))));
    // Sorted on both sides, the comparison is independent of the order the server lists entries
    // in.
    lines.sort();
    QStringList expected{
        Deleted(QStringLiteral("photos/plage.jpg")), Deleted(QStringLiteral("photos/2025/noel.png")),
        DeletedFolder(QStringLiteral("photos/empty/")), DeletedFolder(QStringLiteral("photos/2025/")),
        DeletedFolder(QStringLiteral("photos/"))};
    expected.sort();
    EXPECT_EQ(lines, expected);
    // Only the selected entry is removed from the tree, in one call.
    EXPECT_EQ(window_.CallsOf(QStringLiteral("RemoveDeletedTreeNodes")), QStringList{Share("photos")});
    EXPECT_TRUE(window_.JobsDone().back().TreeAlreadyUpdated);
    EXPECT_EQ(window_.JobsDone().back().CurrentRemoteDir, Share() + u'/');
    // Two captions: one for the delete, then one for sending the journal.
    EXPECT_EQ(window_.CallsOf(QStringLiteral("ShowProgressCaption")),
              (QStringList{Line("strsSupprSelection"), Line("strsEnvoiFichJournal")}));
}

TEST_F(DeleteJob, TwoFilesGiveTwoLinesInTheFirstPartOfTheRecord)
{
    PutShareFile(std::string(kDated) + "rapport.doc.fic", "doc");
    PutShareFile("notes.txt", "txt");
    StartDiskWorker();
    ASSERT_TRUE(GoTo(Share()));

    ASSERT_TRUE(Run(TJobRequest{
        jobDelete, {}, {ShareEntry(std::string(kDated) + "rapport.doc.fic"), ShareEntry("notes.txt")}, {}}));

    EXPECT_FALSE(std::filesystem::exists(ShareSide(std::string(kDated) + "rapport.doc.fic")));
    EXPECT_FALSE(std::filesystem::exists(ShareSide("notes.txt")));
    // Lines follow the selection's order, and the dated name appears cleaned.
    const QStringList expected{Deleted(QStringLiteral("rapport.doc")), Deleted(QStringLiteral("notes.txt"))};
    EXPECT_EQ(LogLines(), expected);
    const TXMLSuppresionType record = LastRecord();
    // Two lines fit in a single part.
    EXPECT_EQ(Parts(record), std::vector<QStringList>{expected});
    // The short form of the "sftp9.example.org" server set by the fixture.
    EXPECT_EQ(record.Get_serveur(), QStringLiteral("Serveur : sftp9"));
    EXPECT_EQ(record.Get_version(), QStringLiteral("Explorer version 4.9.9.7"));
}

// 249 files plus the folder's own line make 250 lines, cut into parts of at most 100: 100, 100,
// 50.
TEST_F(DeleteJob, TwoHundredFiftyLinesGivePartsOfAHundredAHundredAndFifty)
{
    PutShareFolder("many");
    for (int i = 0; i < 249; ++i)
        PutShareFile("many/f" + std::to_string(1000 + i), "x");
    StartDiskWorker();
    ASSERT_TRUE(GoTo(Share()));

    ASSERT_TRUE(Run(TJobRequest{jobDelete, {}, {ShareEntry("many")}, {}}));

    const std::vector<QStringList> parts = Parts(LastRecord());
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].size(), 100);
    EXPECT_EQ(parts[1].size(), 100);
    EXPECT_EQ(parts[2].size(), 50);
    // Concatenated in order, the parts give back exactly the shown lines.
    EXPECT_EQ(parts[0] + parts[1] + parts[2], LogLines());
}

// The journal goes over a second session with the worker's password, also
// when the stored one differs.
class JournalUpload : public DeleteJob, public testing::WithParamInterface<bool> {};

TEST_P(JournalUpload, ReachesTheLogFolderAsASoundZipListingTheDeletedNames)
{
    PutShareFile("gone.txt", "x");
    // Port 0 keeps the fixture's port, and the parameter decides whether the stored password is
    // made wrong.
    StartDiskWorker({0, GetParam()});
    ASSERT_TRUE(GoTo(Share()));

    ASSERT_TRUE(Run(TJobRequest{jobDelete, {}, {ShareEntry("gone.txt")}, {}}));

    const QString zipName = QFileInfo(datas_->JournalFileName()).fileName() + QStringLiteral(".zip");
    const std::filesystem::path zip = LogSide(zipName.toStdString());
    ASSERT_TRUE(std::filesystem::exists(zip));
    QProcess test;
    // unzip -t checks every member of the archive; it must be on the PATH.
    test.start(QStringLiteral("unzip"), {QStringLiteral("-t"), QString::fromStdString(zip.string())});
    ASSERT_TRUE(test.waitForFinished(60000));
    EXPECT_EQ(test.exitCode(), 0) << test.readAll().toStdString();
    QProcess show;
    // -p writes the unpacked content to standard output.
    show.start(QStringLiteral("unzip"), {QStringLiteral("-p"), QString::fromStdString(zip.string())});
    ASSERT_TRUE(show.waitForFinished(60000));
    const QString packed = QString::fromUtf8(show.readAllStandardOutput());
    EXPECT_TRUE(packed.contains(Deleted(QStringLiteral("gone.txt")))) << packed.toStdString();
    // The local zip must be gone once sent.
    EXPECT_FALSE(QFile::exists(datas_->JournalFileName() + QStringLiteral(".zip"))) << "sent, so removed";
}

INSTANTIATE_TEST_SUITE_P(StoredPassword, JournalUpload, testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Different" : "Same"; });

// The journal's upload is a transfer of its own: its progress shows the
// zip's size, not that of the transfer before it.
TEST_F(DeleteJob, TheJournalsProgressShowsTheZipsSizeAfterALargerTransfer)
{
    const std::filesystem::path large = local_->Path() / "large.bin";
    // 8 MiB, which the upload's progress shows as "8.00 Mo".
    WriteWholeFile(large, PatternBytes(8 * 1024 * 1024));
    PutShareFile("gone.txt", "x");
    // A clock that never moves, as a small journal sent to a near server sees
    // it: every report falls in the same millisecond.
    StartDiskWorker({.clock = [] { return std::uint32_t{7000}; }});
    ASSERT_TRUE(Run(TJobRequest{jobUpload, Share(), {}, {QString::fromStdString(large.string())}}));
    ASSERT_FALSE(worker_->JobFailed());
    const auto shownText = [this] {
        const std::vector<TProgressView> views = window_.ProgressViews();
        // The most recent progress view that carries a text.
        const auto last =
            std::find_if(views.rbegin(), views.rend(), [](const auto &view) { return view.Text; });
        return last == views.rend() ? QString() : *last->Text;
    };
    ASSERT_TRUE(shownText().contains(QStringLiteral("/8.00 Mo (")))
        << "the upload's own progress: " << shownText().toStdString();
    ASSERT_TRUE(GoTo(Share()));

    ASSERT_TRUE(Run(TJobRequest{jobDelete, {}, {ShareEntry("gone.txt")}, {}}));

    const QString zipName = QFileInfo(datas_->JournalFileName()).fileName() + QStringLiteral(".zip");
    const auto zipSize = std::int64_t(std::filesystem::file_size(LogSide(zipName.toStdString())));
    ASSERT_LT(zipSize, 1024) << "a journal of one record";
    // For a 300-byte zip this is "300 o ", so the text must begin "300 o /300 o (": done and total
    // both equal the zip's size.
    const QString size = QString::number(zipSize) + QStringLiteral(" o ");
    EXPECT_TRUE(shownText().startsWith(size + u'/' + size + QStringLiteral(" (")))
        << "the journal's progress: " << shownText().toStdString();
}

TEST_F(DeleteJob, AJournalThatCannotBeZippedIsSaidAndTheDeleteStillSucceeds)
{
    PutShareFile("gone.txt", "x");
    // A folder holds the zip's name: packing into it fails.
    const QString zipPath = datas_->JournalFileName() + QStringLiteral(".zip");
    // A folder at the zip's path, with something inside, stops packing.
    ASSERT_TRUE(QDir().mkpath(zipPath + QStringLiteral("/in the way")));
    const std::filesystem::path sent = LogSide(QFileInfo(zipPath).fileName().toStdString());
    // Removing an earlier run's zip means the check at the end shows that this run sent nothing.
    std::filesystem::remove(sent); // an earlier test's
    StartDiskWorker();
    ASSERT_TRUE(GoTo(Share()));

    ASSERT_TRUE(Run(TJobRequest{jobDelete, {}, {ShareEntry("gone.txt")}, {}}));

    EXPECT_FALSE(worker_->JobFailed());
    EXPECT_FALSE(std::filesystem::exists(ShareSide("gone.txt")));
    // The line names the journal's path and the numeric code of arFailed.
    EXPECT_EQ(LogLines().last(), QStringLiteral("Impossible de zipper le journal avant envoi (%1) code=%2")
                                     .arg(datas_->JournalFileName())
                                     .arg(int(arFailed)));
    EXPECT_EQ(Parts(LastRecord()), std::vector<QStringList>{{Deleted(QStringLiteral("gone.txt"))}})
        << "the record is written all the same";
    // Nothing reached the log folder.
    EXPECT_FALSE(std::filesystem::exists(sent));
}

// Whatever the window let through, the job itself deletes nothing outside the
// online disk, the online disk itself included.
struct TOutsideCase {
    // Test-case name used in the generated test name.
    const char *name;
    // The folder shown when the job runs.
    bool inAccountRoot; // else in the test's own folder beside the online disk
    // Name of the selected entry, relative to the shown folder.
    const char *entry;
    // Whether the entry is sent as a folder.
    bool folder;
};

class OutsideTheOnlineDisk : public DeleteJob, public testing::WithParamInterface<TOutsideCase> {};

TEST_P(OutsideTheOnlineDisk, DeletesNothingAndSaysSo)
{
    const TOutsideCase &c = GetParam();
    // The backup file sits in the test's own folder, beside the online disk.
    PutServerFile("backup.bkp", "backup");
    StartDiskWorker();
    ASSERT_TRUE(GoTo(c.inAccountRoot ? QStringLiteral("/votrecompte") : TestFolder()));
    const int recordsBefore = RecordCount();
    // Built by hand, because ShareEntry only names entries below the online disk.
    TElSftpFileInfo entry;
    entry.Name = c.entry;
    entry.Attributes.Directory = c.folder;

    ASSERT_TRUE(Run(TJobRequest{jobDelete, {}, {entry}, {}}));

    EXPECT_TRUE(std::filesystem::exists(ServerSide("backup.bkp")));
    // With an empty name this is the test's folder, which must survive as well.
    EXPECT_TRUE(std::filesystem::exists(ShareSide()));
    EXPECT_EQ(window_.CallsOf(QStringLiteral("ShowMessageBox")),
              QStringList{Line("strsDeleteDenied", {QStringLiteral("Disque dur en ligne")})});
    ASSERT_FALSE(window_.JobsDone().empty());
    EXPECT_TRUE(window_.JobsDone().back().ErrorReported);
    EXPECT_FALSE(worker_->JobFailed());
    // A refused delete adds no journal record.
    EXPECT_EQ(RecordCount(), recordsBefore);
    EXPECT_TRUE(LogLines().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Selections, OutsideTheOnlineDisk,
                         testing::Values(TOutsideCase{"AFileBesideTheOnlineDisk", false, "backup.bkp", false},
                                         TOutsideCase{"TheOnlineDiskItself", true, "_share", true},
                                         TOutsideCase{"ABackupFolder", true, "Mes Documents", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DeleteJob, AFolderThatCannotBeEmptiedStopsTheJobBeforeTheFiles)
{
    PutShareFolder("kept");
    PutShareFile("kept/inside.txt", "x");
    PutShareFile("later.txt", "x");
    // The account may not remove what root's read-only folder holds.
    ::chmod(ShareSide("kept").c_str(), 0555);
    StartDiskWorker();
    ASSERT_TRUE(GoTo(Share()));

    // The worker ends with the failed job, so no completion step comes.
    ASSERT_TRUE(
        worker_->StartJob(TJobRequest{jobDelete, {}, {ShareEntry("kept"), ShareEntry("later.txt")}, {}}));
    // The permissions are restored only after the worker ends, so the failure happens while the
    // folder is read-only.
    ASSERT_TRUE(WorkerEnds());
    ::chmod(ShareSide("kept").c_str(), 0755);

    EXPECT_TRUE(worker_->JobFailed());
    // later.txt stays, so the job stopped at the failed folder before reaching the entries after
    // it.
    EXPECT_TRUE(std::filesystem::exists(ShareSide("kept/inside.txt")));
    EXPECT_TRUE(std::filesystem::exists(ShareSide("later.txt")));
    // The tree is still told to drop the selected folder, although it remains on the server.
    EXPECT_EQ(window_.CallsOf(QStringLiteral("RemoveDeletedTreeNodes")), QStringList{Share("kept")});
    // A record is written, but without any part.
    EXPECT_EQ(Parts(LastRecord()).size(), 0u) << "nothing went, so no line";
}

TEST_F(DeleteJob, AFolderThatStaysGetsNoLineAndFailsTheJobWithTheServersAnswer)
{
    PutShareFolder("locked");
    PutShareFolder("locked/kept");
    PutShareFile("locked/kept/inside.txt", "x");
    // Its content may go, the folder itself may not leave its parent.
    ::chmod(ShareSide("locked").c_str(), 0555);
    StartDiskWorker();
    ASSERT_TRUE(GoTo(Share("locked")));
    TElSftpFileInfo kept = ShareEntry("locked/kept");
    // The entry's name is taken relative to the shown folder "locked".
    kept.Name = "kept";

    ASSERT_TRUE(worker_->StartJob(TJobRequest{jobDelete, {}, {kept}, {}}));
    ASSERT_TRUE(WorkerEnds());
    ::chmod(ShareSide("locked").c_str(), 0755);

    EXPECT_TRUE(worker_->JobFailed());
    EXPECT_FALSE(std::filesystem::exists(ShareSide("locked/kept/inside.txt")));
    EXPECT_TRUE(std::filesystem::exists(ShareSide("locked/kept")));
    const QStringList gone{Deleted(QStringLiteral("locked/kept/inside.txt"))};
    // The file's line is there, but kept, which stayed, has none.
    EXPECT_EQ(LogLines(), gone);
    EXPECT_EQ(Parts(LastRecord()), std::vector<QStringList>{gone});
}

} // namespace
} // namespace talvo
