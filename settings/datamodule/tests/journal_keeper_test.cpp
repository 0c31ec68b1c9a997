// Deletion records reach the week's journal without losing what another
// writer (a second explorer, the backup program) saved since the start.
#include "datamodule/tests/datamodule_test_support.h"

#include "qstring_printer.h"
#include "tests/test_support.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace talvo {
namespace {

using test::DataModuleSandbox;

// Reloads the file on each call, so the list shows what is on disk, not what a TDatas holds.
QStringList DeletionAccounts(const QString &journalPath)
{
    const TXMLSuppressionsType records = LoadJournal(journalPath)->Get_evenements().Get_suppressions();
    QStringList accounts;
    for (int index = 0; index < records.Count(); ++index) {
        accounts += records.Get_suppression(index).Get_compte();
    }
    return accounts;
}

// fork and exec rather than QProcess: ThreadSanitizer follows fork, not the
// shared-memory clone that QProcess starts its children with.
void AppendFromAnotherProcess(const QString &journalPath, const QString &account)
{
    // The helper program's path comes from the TALVO_JOURNAL_HELPER macro; execv needs the
    // argument array to end with nullptr.
    const QByteArray program(TALVO_JOURNAL_HELPER);
    // encodeName gives the path in the file system's encoding, which the helper reads back with
    // fromLocal8Bit.
    const QByteArray path = QFile::encodeName(journalPath);
    const QByteArray name = account.toLocal8Bit();
    char *const arguments[] = {const_cast<char *>(program.constData()), const_cast<char *>(path.constData()),
                               const_cast<char *>(name.constData()), nullptr};
    // An ASSERT here returns only from this function; the calling test goes on with the failure
    // recorded.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child runs only execv. If that fails, _exit(127) leaves without running the parent's
    // exit handlers or flushing its copied buffers.
    if (child == 0) {
        ::execv(arguments[0], arguments);
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The helper exits with 0 after appending and with 2 on wrong arguments; 127 means it could
    // not be started.
    ASSERT_EQ(WEXITSTATUS(status), 0);
}

DeletionRecord RecordOf(const QString &account)
{
    DeletionRecord record;
    record.compte = account;
    record.lines = {QStringLiteral("a/b.txt")};
    return record;
}

TEST(JournalKeeper, TwoProcessesOneAfterTheOtherLoseNoRecord)
{
    DataModuleSandbox sandbox;
    const QString journal = sandbox.JournalPath();
    AppendFromAnotherProcess(journal, QStringLiteral("first"));
    // The second process must read the first one's record from the file and keep it.
    AppendFromAnotherProcess(journal, QStringLiteral("second"));
    EXPECT_EQ(DeletionAccounts(journal), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

TEST(JournalKeeper, RecordAddedAfterAnotherProcessKeepsItsRecord)
{
    DataModuleSandbox sandbox;
    TDatas datas(sandbox.Environment());
    // The other process writes after this TDatas loaded the journal, so AddDeletionRecord must
    // build on the file rather than save its held copy alone.
    AppendFromAnotherProcess(datas.JournalFileName(), QStringLiteral("other explorer"));
    datas.AddDeletionRecord(RecordOf(QStringLiteral("this explorer")));
    EXPECT_EQ(DeletionAccounts(datas.JournalFileName()),
              (QStringList{QStringLiteral("other explorer"), QStringLiteral("this explorer")}));
    // The held document is updated too and now counts both records.
    EXPECT_EQ(datas.XMLJournal()->Get_evenements().Get_suppressions().Count(), 2);
}

TEST(JournalKeeper, RecordAddedKeepsTheBackupProgramsRecords)
{
    DataModuleSandbox sandbox;
    TDatas datas(sandbox.Environment());
    // The backup program rewrites the journal after the explorer's start.
    const QByteArray backupProgram =
        test::ReadFile(test::FixturePath(QStringLiteral("journal-backup-program.xml")));
    // The fixture replaces the whole file with the backup program's task, its execution and a
    // launch event, all of which must survive the append.
    test::WriteFile(datas.JournalFileName(), backupProgram);
    const int earlierRecords =
        LoadJournal(datas.JournalFileName())->Get_evenements().Get_suppressions().Count();

    datas.AddDeletionRecord(RecordOf(QStringLiteral("explorer")));

    const IXMLJournalType saved = LoadJournal(datas.JournalFileName());
    ASSERT_EQ(saved->Get_JTaches().Count(), 1);
    EXPECT_EQ(saved->Get_JTaches().Get_JTache(0).Get_sauvegardes().Get_execution(0).Get_qsec(),
              QStringLiteral("41"));
    EXPECT_EQ(saved->Get_evenements().Get_lancements().Count(), 1);
    const TXMLSuppressionsType records = saved->Get_evenements().Get_suppressions();
    ASSERT_EQ(records.Count(), earlierRecords + 1);
    EXPECT_EQ(records.Get_suppression(earlierRecords).Get_compte(), QStringLiteral("explorer"));
    // No temporary file is left beside the journal.
    EXPECT_EQ(QFileInfo(datas.JournalFileName()).dir().entryList(QDir::Files).size(), 1);
}

TEST(JournalKeeper, UnreadableJournalIsSetAsideAndTheHeldOneExtended)
{
    DataModuleSandbox sandbox;
    sandbox.WriteConfig(QStringLiteral("alice"), QStringLiteral("sftp7"), {QStringLiteral("Documents")});
    TDatas datas(sandbox.Environment());
    // Half an XML element is written after the start, so the file on disk can no longer be parsed.
    test::WriteFile(datas.JournalFileName(), "<journal><half");

    datas.AddDeletionRecord(RecordOf(QStringLiteral("explorer")));

    const QString folder = QFileInfo(datas.JournalFileName()).absolutePath();
    // The unreadable file is kept under its name plus ".corrupt-" and a suffix, with exactly one
    // such file.
    EXPECT_EQ(DataModuleSandbox::FilesStartingWith(folder, QStringLiteral("2026-12-50.xml.corrupt-")).size(),
              1);
    const IXMLJournalType saved = LoadJournal(datas.JournalFileName());
    // The saved journal comes from the held document, which carries the task "Documents" from the
    // config written above, plus only the new record.
    EXPECT_EQ(saved->Get_JTaches().Get_JTache(0).Get_nom(), QStringLiteral("Documents"));
    EXPECT_EQ(DeletionAccounts(datas.JournalFileName()), QStringList{QStringLiteral("explorer")});
}

} // namespace
} // namespace talvo
