#include "disk/deletion_journal.h"

#include "disk/deletion_report.h"

#include "datamodule/datas.h"
#include "session/sftp_result.h"

#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace talvo {

namespace {

int ZipJournal(TDatas &datas, const QString &zipPath)
{
    // The backup program's saves and ours wait while the file is packed.
    const std::lock_guard lock(datas.JournalLock());
    return datas.ZipOneFile(datas.JournalFileName(), zipPath, false);
}

// The worker's password, not the stored one: the user may have typed
// another at the connection.
void SendJournal(TJobContext &job, const QString &zipPath)
{
    const std::unique_ptr<TSFTPTool> session = job.NewSession();
    if (session->Connect({}, {}, job.Password, 0) != srOk)
        return;
    const QString zipName = QFileInfo(zipPath).fileName();
    session->ForceDirectories(QString::fromLatin1(kJournalFolder));
    // Its progress shows its own size, not that of the job's last transfer.
    job.TransferSize = QFileInfo(zipPath).size();
    session->UploadFile(QFile::encodeName(zipPath).toStdString(),
                        QString::fromLatin1(kJournalFolder) + u'/' + zipName, zipName);
    QFile::remove(zipPath);
}

} // namespace

void RecordAndSendDeletions(TJobContext &job, const QStringList &lines)
{
    if (!job.Datas)
        return;
    TDatas &datas = *job.Datas;
    const auto text = [&job](const char *key) { return job.Text(key); };
    datas.AddDeletionRecord(DeletionReportOf(text, job.Places.Login, job.Places.Server, lines));

    const QString zipPath = datas.JournalFileName() + QStringLiteral(".zip");
    const int code = ZipJournal(datas, zipPath);
    if (code < 0)
        job.Window.ShowLogLine(QStringLiteral("Impossible de zipper le journal avant envoi (%1) code=%2")
                                   .arg(datas.JournalFileName())
                                   .arg(code));
    SendJournal(job, zipPath);
}

} // namespace talvo
