/*
 * Writes the restore's lines into LastRestore.log in the given folder as UTF-8, each line ending
 * in a newline, through ReplaceFileContents.
 */
#include "restore/restore_log_file.h"

#include "files/atomic_file_write.h"

namespace talvo {

bool SaveRestoreLog(const QString &folder, const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + u'\n';
    const QString path = folder.endsWith(u'/') ? folder + QLatin1String(kRestoreLogName)
                                               : folder + u'/' + QLatin1String(kRestoreLogName);
    try {
        ReplaceFileContents(path, text.toUtf8(), FileSecrecy::Shared);
    } catch (const EFileWrite &) {
        return false;
    }
    return true;
}

} // namespace talvo
