// Extracting or testing one item: the safe target path, the overwrite rules,
// the temporary file and its commit once the item's checks have passed.
#include "zip/zip_archiver.h"

#include "common/file_system.h"
#include "zip/zip_dos_time.h"
#include "zip/zip_output_file.h"
#include "zip/zip_safe_path.h"

namespace talvo::zip {
namespace {

// Unix-made entries carry the file type and permissions in the high half of
// the external attributes; only plain files and folders are ever created.
constexpr std::uint8_t kHostUnix = 3;
constexpr std::uint32_t kUnixTypeMask = 0170000;
constexpr std::uint32_t kUnixFile = 0100000;
constexpr std::uint32_t kUnixFolder = 0040000;
constexpr std::uint32_t kOwnerWrite = 0200;

std::uint32_t UnixModeOf(const TDirItem &item)
{
    return (item.versionMadeBy >> 8) == kHostUnix ? item.externalAttributes >> 16 : 0;
}

bool IsLinkOrDevice(const TDirItem &item)
{
    const std::uint32_t type = UnixModeOf(item) & kUnixTypeMask;
    return type != 0 && type != kUnixFile && type != kUnixFolder;
}

std::uint32_t PermissionsOf(const TDirItem &item, std::uint32_t attributes)
{
    const std::uint32_t unixMode = UnixModeOf(item);
    std::uint32_t permissions = unixMode != 0 ? (unixMode & 0777) : 0644;
    if (attributes & kAttributeReadOnly)
        permissions &= ~std::uint32_t(0222);
    return permissions;
}

} // namespace

std::filesystem::path TZipArchiver::TargetFolder()
{
    if (!BaseDir.empty())
        return BaseDir;
    if (workingFolder_.empty())
        workingFolder_ = std::filesystem::current_path();
    return workingFolder_;
}

void TZipArchiver::ExtractItem(std::size_t index)
{
    const TDirItem &item = directory_->Items().ItemAt(index);
    std::string name = item.name;
    std::uint32_t attributes = item.externalAttributes;
    if (OnExtractFile)
        OnExtractFile(name, attributes, item.comment);

    // Hostile names, links and devices are refused before anything is made.
    auto components = SafeEntryComponents(name);
    if (!components || IsLinkOrDevice(item))
        throw EZipException(kNativeCreateFile, Name, name);
    const bool folderItem = item.IsFolder() || (UnixModeOf(item) & kUnixTypeMask) == kUnixFolder;
    const std::string leaf = components->back();
    if (!folderItem)
        components->pop_back();
    if (!Options.CreateDirs)
        components->clear();
    // The destination itself is the caller's choice and is made as given.
    const auto root = TargetFolder();
    std::error_code rootError;
    std::filesystem::create_directories(root, rootError);
    const auto folder = rootError ? std::nullopt : CreateFoldersBelow(root, *components);
    if (!folder)
        throw EZipException(kNativeCreateFolder, Name, name);
    if (folderItem)
        return;

    const auto target = *folder / leaf;
    if (!MayReplace(target, item, name))
        return;
    std::unique_ptr<TZipOutputFile> output;
    try {
        output = std::make_unique<TZipOutputFile>(target);
    } catch (const std::system_error &) {
        throw EZipException(kNativeCreateFile, Name, target.string());
    }
    const auto result = ExtractItemToStream(index, *output);
    const bool keep = result == TZipDecodeResult::Ok ||
                      (result == TZipDecodeResult::Corrupt && ExtractCorruptedFiles && !aborted_);
    if (keep)
        output->Commit(TimeOfDosDateTime(item.date, item.time),
                       Options.SetAttributes ? PermissionsOf(item, attributes) : 0644);
}

// Whether an extracted item may take the place of what the target holds now
// (nothing, or a file the options allow to be replaced).
bool TZipArchiver::MayReplace(const std::filesystem::path &target, const TDirItem &item,
                              const std::string &name)
{
    const TEntryStatus existing = EntryStatus(target);
    if (existing.type == TEntryType::Missing || existing.type == TEntryType::Unknown)
        return true;
    if (existing.type == TEntryType::Folder)
        throw EZipException(kNativeCreateFile, Name, target.string());
    if (!Options.ReplaceReadOnly && !(existing.permissions & kOwnerWrite))
        return false;
    const std::int32_t itemStamp = std::int32_t(std::uint32_t(item.date) << 16 | item.time);
    const std::int32_t targetStamp = DosDateTimeOf(existing.modified);
    switch (Options.OverwriteMode) {
    case TZipOverwriteMode::omPrompt: {
        std::string destination = target.string();
        return DoConfirmOverwrite(name, destination);
    }
    case TZipOverwriteMode::omAlways:
        return true;
    case TZipOverwriteMode::omNever:
        return false;
    case TZipOverwriteMode::omIfNewer:
        return targetStamp < itemStamp;
    case TZipOverwriteMode::omIfOlder:
        return targetStamp > itemStamp;
    }
    return false;
}

void TZipArchiver::TestItem(std::size_t index)
{
    if (directory_->Items().ItemAt(index).externalAttributes & kAttributeFolder)
        return;
    TNullStream discard;
    ExtractItemToStream(index, discard);
}

TZipDecodeResult TZipArchiver::ExtractItemToStream(std::size_t index, TZipOutput &output)
{
    if (index >= directory_->Items().Count())
        throw EZipException(kNativeExtractIndex, Name);
    skipped_ = false;
    const TDirItem &item = directory_->Items().ItemAt(index);
    const auto result = DecodeItemData(*file_, directory_->DirectoryPosition(), item, output, *this);
    if (result == TZipDecodeResult::Corrupt && !aborted_ && !ExtractCorruptedFiles)
        throw EZipException(kNativeEntryCheck, Name);
    return result;
}

} // namespace talvo::zip
