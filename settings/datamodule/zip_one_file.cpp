// TDatas::ZipOneFile over the archiver's write side: the journal is packed
// this way before it is uploaded.
#include "datamodule/datas.h"

#include "datamodule/archiver_setup.h"
#include "datamodule/native_path.h"
#include "files/file_layer.h"
#include "text/windows1252.h"

#include <QFileInfo>

namespace talvo {
namespace {

zip::TZipCompressionLevel LevelOf(int compression)
{
    switch (compression) {
    case 1:
        return zip::TZipCompressionLevel::clNormal;
    case 2:
        return zip::TZipCompressionLevel::clMax;
    default:
        return zip::TZipCompressionLevel::clFastest;
    }
}

// ZIP dates cannot go back before 1980, nor the explorer's before 1899: a
// file dated earlier is given the current time before it is packed.
void RepairDate(const std::filesystem::path &source)
{
    if (LongFileModifiedTime(source.native()) <= 0) {
        TouchFile(source.native());
    }
}

// The archive holds one entry whose sizes match the source, and more bytes than its data.
bool HoldsTheSource(zip::TZipArchiver &archiver, const std::filesystem::path &source)
{
    if (!archiver.IsValidArchiveFile()) {
        return false;
    }
    archiver.OpenArchive();
    zip::TZipArchiveItem entry;
    const bool found = archiver.FindFirst("*.*", entry, zip::kSearchAllAttributes, "");
    archiver.CloseArchive();
    return found && GetFileSize64(archiver.FileName.native()) > entry.CompressedSize &&
           GetFileSize64(source.native()) == entry.UncompressedSize;
}

} // namespace

int TDatas::ZipOneFile(const QString &source, const QString &archive, bool encrypt) const
{
    const std::filesystem::path sourcePath = NativePath(source);
    const std::filesystem::path archivePath = NativePath(archive);
    if (!LongFileExists(sourcePath.native())) {
        return arFileMissing;
    }
    RepairDate(sourcePath);
    if (LongFileExists(archivePath.native()) && !LongDeleteFile(archivePath.native())) {
        return arCannotDelete;
    }
    int archiveError = 0;
    zip::TZipArchiver archiver;
    ConfigureDataModuleArchiver(archiver, archiveError);
    try {
        if (encrypt) {
            // A PIN that Windows-1252 cannot hold was refused when typed: never pack without it.
            const std::optional<std::string> pin = ToWindows1252(xmlConfig_->Get_motdepassecryptage());
            if (!pin) {
                return arFailed;
            }
            // The password first: setting one while none is set selects classic encryption.
            archiver.SetPassword(*pin);
            archiver.EncryptionMethod = zip::TZipCryptoAlgorithm::caAES_256;
        }
        archiver.SetCompressionLevel(LevelOf(xmlConfig_->Get_compression()));
        archiver.FileName = archivePath;
        archiver.OpenArchive();
        archiver.BaseDir = sourcePath.parent_path();
        archiver.AddFiles(sourcePath.filename().native(), zip::kSearchAllAttributes, "");
        archiver.CloseArchive();
    } catch (const std::exception &) {
        archiver.CloseArchive();
        return arFailed;
    }
    if (archiveError != 0) {
        return archiveError;
    }
    try {
        return HoldsTheSource(archiver, sourcePath) ? arOk : arNotValid;
    } catch (const std::exception &) {
        archiver.CloseArchive();
        return arCheckRaised;
    }
}

} // namespace talvo
