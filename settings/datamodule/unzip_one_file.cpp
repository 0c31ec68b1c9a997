// TDatas::UnzipOneFile over the archiver's read side.
#include "datamodule/datas.h"

#include "datamodule/archiver_setup.h"
#include "datamodule/native_path.h"
#include "files/file_layer.h"
#include "text/windows1252.h"

#include <QFile>
#include <QFileInfo>

namespace talvo {

// Checks that the archive exists and that the password converts to Windows-1252 before it builds
// the archiver. Entries are extracted under their own names into the target's directory; the
// target's file name is not used. archiveError is handed to the archiver setup, and if it is
// nonzero it is returned in place of arOk. An incomplete extraction with no error counts as
// cancelled, and any exception closes the archive and gives arFailed.
int TDatas::UnzipOneFile(const QString &archive, const QString &target, const UnzipProgress &progress,
                         const QString &password)
{
    if (!LongFileExists(QFile::encodeName(archive).toStdString())) {
        return arFileMissing;
    }
    // Passwords are Windows-1252 bytes; one the backup program could not
    // have written cannot be right.
    const std::optional<std::string> passwordBytes = ToWindows1252(password);
    if (!passwordBytes) {
        return arWrongPassword;
    }
    int archiveError = 0;
    zip::TZipArchiver archiver;
    ConfigureDataModuleArchiver(archiver, archiveError);
    archiver.OnFileProgress = progress;
    try {
        archiver.FileName = NativePath(archive);
        archiver.SetPassword(*passwordBytes);
        if (!archiver.IsValidArchiveFile()) {
            return arNotValid;
        }
        archiver.OpenArchive();
        archiver.BaseDir = NativePath(QFileInfo(target).absolutePath());
        const bool completed = archiver.ExtractFiles("*.*", zip::kSearchAllAttributes, "");
        archiver.CloseArchive();
        if (!completed && archiveError == 0) {
            return arCancelled;
        }
    } catch (const std::exception &) {
        archiver.CloseArchive();
        return arFailed;
    }
    return archiveError != 0 ? archiveError : arOk;
}

} // namespace talvo
