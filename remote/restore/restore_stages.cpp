/*
 * Holds the steps around one restored file: the date-filter test on the version's local date, the
 * overwrite question, which reads and updates the answers the job shares, the choice of a download
 * file that can be written, and the restored file's date. Paths reach the file layer in the local
 * 8-bit encoding.
 */
#include "restore/restore_stages.h"

#include "restore/file_date.h"
#include "restore/restore_report.h"
#include "restore/restore_texts.h"

#include "common/file_handle.h"
#include "dates/time_zone.h"
#include "files/file_layer.h"

#include <QFile>
#include <QRandomGenerator>

namespace talvo {
namespace {

std::string Native(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

constexpr int kTempFileNumbers = 5000;

} // namespace

bool InsideDateFilter(const TJobContext &context, TDateTime versionUtc)
{
    // The filter compares local dates, so the UTC version date is first shifted by the current
    // zone bias.
    return context.DateFilter().Keeps(UtcToLocal(versionUtc, TimeZoneBias()));
}

void RemoveQuietly(const QString &path)
{
    LongDeleteFile(Native(path));
}

bool MayWrite(TJobContext &context, const QString &target)
{
    if (!PathExists(Native(target)))
        return true;
    TOverwriteFlags &answers = context.Answers;
    // When either all-answer is set, no question is asked, and the outcome rests on YesToAll and
    // Yes alone.
    if (!answers.YesToAll && !answers.NoToAll)
        context.ConfirmOverwrite(target);
    if (!answers.YesToAll && !answers.Yes)
        return false;
    // Yes answers one target only: it is cleared so the next existing target asks again, while
    // YesToAll lasts until RestoreSelection resets the answers at the job's end.
    answers.Yes = false;
    return true;
}

void PrepareTempFile(TJobContext &context)
{
    const std::string current = Native(context.TempFile);
    // Returns at once when the file is absent, is deleted, or is gone anyway. Only a name that
    // still exists after a failed delete leads to the numbered search.
    if (!PathExists(current) || LongDeleteFile(current) || !PathExists(current))
        return;
    // The search starts at a random number and wraps modulo 5000, so each number is tried once: a
    // start of 4998 tries 4998, 4999, 0, 1 and so on.
    const int start = QRandomGenerator::global()->bounded(kTempFileNumbers);
    for (int step = 0; step < kTempFileNumbers; ++step) {
        const QString name = context.Places.TempDir + QStringLiteral("_retaurtempfile_") +
                             QString::number((start + step) % kTempFileNumbers) + QStringLiteral(".tmp");
        // A CreateNew open fails on an existing name, so a number already in use is passed over.
        if (TFileHandle(Native(name), TFileHandle::TOpen::CreateNew, 0600).IsOpen()) {
            context.TempFile = name;
            return;
        }
    }
}

void GiveRestoredDate(TJobContext &context, const QString &target, TDateTime versionUtc, QStringList &Log)
{
    // When FileTimeOf gives nothing for the target, its date is left alone and nothing is logged.
    if (!FileTimeOf(target))
        return;
    if (!SetFileTime(target, RestoredFileTime(versionUtc, TimeZoneBias())))
        context.AddLog(FormatLine(kTextCannotSetDate, {target}), Log);
}

} // namespace talvo
