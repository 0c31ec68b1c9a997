#pragma once
// TZipArchiver: the ZIP archiver component. Properties and events, opening
// and closing an archive, the item search, extracting and testing items, and
// adding files with the commit that writes them.
//
// Writing one file into a new archive, with the program's settings:
//     archiver.Zip64Mode = TZip64Mode::zmAuto;     // the constructor leaves Zip64 off
//     archiver.Options.Recurse = false;
//     archiver.SetPassword(pin);                   // password first, then the method
//     archiver.EncryptionMethod = TZipCryptoAlgorithm::caAES_256;
//     archiver.SetCompressionLevel(TZipCompressionLevel::clMax);
//     archiver.FileName = archive; archiver.OpenArchive();   // a new, empty archive
//     archiver.BaseDir = folder;                   // names are stored relative to it
//     archiver.AddFiles(name, kSearchAllAttributes, "");      // adds and commits
//     archiver.CloseArchive();
// A commit writes the whole archive to a temporary file beside it and renames
// it over the archive only once complete: a failed, aborted or cancelled
// commit leaves the archive as it was.
//
// One archiver object per call is the intended use: the password, the
// options and the error state belong to the object, so two restores never
// share them. The process-wide ArchiverLock still serialises the item loops
// of all archivers.

#include "zip/zip_archive_output.h"
#include "zip/zip_dir_manager.h"
#include "zip/zip_disk_search.h"
#include "zip/zip_errors.h"
#include "zip/zip_file.h"
#include "zip/zip_item_decoder.h"
#include "zip/zip_item_encoder.h"
#include "zip/zip_options.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace talvo::zip {

std::recursive_mutex &ArchiverLock();

class TZipArchiver : private TZipDecodeHost, private TZipEncodeHost {
public:
    // Open modes: a new archive, or an existing one (read/write or read-only).
    static constexpr int kModeCreate = 0xFFFF;
    static constexpr int kModeReadWrite = 34;
    static constexpr int kModeReadOnly = 64;

    explicit TZipArchiver(std::string name = {});
    ~TZipArchiver();
    TZipArchiver(const TZipArchiver &) = delete;
    TZipArchiver &operator=(const TZipArchiver &) = delete;

    // Published properties without side effects.
    std::string Name; // the component's name, prefixed to its messages
    bool ExtractCorruptedFiles = false;
    std::filesystem::path FileName;
    std::filesystem::path BaseDir; // extraction writes below it (the current folder when empty)
    std::filesystem::path TempDir;
    TZipOptions Options;
    TZipCryptoAlgorithm EncryptionMethod = TZipCryptoAlgorithm::caPkzipClassic;
    TZip64Mode Zip64Mode = TZip64Mode::zmDisabled;
    bool UnicodeFilenames = true;

    // Events; an unassigned one applies its default (see the dispatchers).
    std::function<void(const std::string &fileName, double progress, TZipProcessOperation, TZipProgressPhase,
                       bool &cancel)>
        OnFileProgress;
    std::function<void(double progress, TZipProcessOperation, TZipProgressPhase, bool &cancel)>
        OnOverallProgress;
    std::function<void(const std::string &sourceName, std::string &destinationName, bool &confirm)>
        OnConfirmOverwrite;
    std::function<void(const std::string &fileName, TZipProcessOperation, bool &confirm)>
        OnConfirmProcessFile;
    std::function<void()> AfterOpen;
    std::function<void(const std::string &fileName, std::string &newPassword, bool &skipFile)> OnPassword;
    std::function<void(const std::string &fileName, TZipProcessOperation, int nativeError, int errorCode,
                       const std::string &errorMessage, TZipAction &action)>
        OnProcessFileFailure;
    std::function<void(std::string &fileName, std::uint32_t &attributes, const Bytes &comment)> OnExtractFile;
    // Before an item is added: may change its stored name, attributes and comment.
    std::function<void(std::string &itemName, std::uint32_t &attributes, Bytes &comment,
                       const std::string &sourceName)>
        OnStoreFile;

    // Properties with writers.
    const std::string &Password() const { return password_; }
    // Assigning a password while the current one is empty selects classic
    // encryption: assign Password before EncryptionMethod.
    void SetPassword(const std::string &value);
    TZipCompressionLevel CompressionLevel() const { return compressionLevel_; }
    void SetCompressionLevel(TZipCompressionLevel level);
    int CompressionMode() const { return compressionMode_; }
    void SetCompressionMode(int mode); // EZipException 5 above 9
    std::uint16_t CompressionMethod() const { return compressionMode_ > 0 ? 8 : 0; }
    static std::string CurrentVersion() { return "5.01 "; }

    void OpenArchive();
    void CloseArchive() noexcept;
    bool IsOpen() const { return open_; }
    int OpenMode() const { return openMode_; }
    std::size_t ItemCount() const;

    bool FindFirst(const std::string &fileMask, TZipArchiveItem &item, std::uint32_t searchAttr,
                   const std::string &exclusionMask);
    bool FindNext(TZipArchiveItem &item);

    // Both return false when the operation was cancelled through a progress
    // handler or aborted through OnProcessFileFailure; item failures reach
    // OnPassword and OnProcessFileFailure.
    bool ExtractFiles(const std::string &fileMask, std::uint32_t searchAttr,
                      const std::string &exclusionMask);
    bool TestFiles(const std::string &fileMask, std::uint32_t searchAttr, const std::string &exclusionMask);

    // Finds the files and folders that fileMask names (relative to BaseDir,
    // or absolute; "*" and "?" wildcards) with the attribute mask, less
    // those exclusionMask names and the archive itself, and adds them; a
    // name already in the archive is handled by Options.OverwriteMode.
    // Outside a BeginUpdate/EndUpdate bracket the commit runs at once.
    // Returns false when the commit was cancelled through a progress handler
    // or aborted through OnProcessFileFailure (the archive is then as before);
    // failing items reach OnProcessFileFailure. Raises EZipException 13 when
    // the archive is closed; any other failure rolls back and raises.
    bool AddFiles(const std::string &fileMask, std::uint32_t searchAttr, const std::string &exclusionMask);
    // The update bracket: the commit runs at the EndUpdate that closes the
    // outermost BeginUpdate (it returns as AddFiles does); CancelUpdate ends
    // the bracket without writing and drops the items added in it.
    // BeginUpdate opens a closed archive and
    // raises EZipException 32 on one opened read-only.
    void BeginUpdate();
    bool EndUpdate();
    void CancelUpdate();

    // Whether FileName names a usable archive: true at once when the end
    // record is found; otherwise the entries rebuilt from the local headers
    // are tested. Never raises.
    bool IsValidArchiveFile();

private:
    // Item search (zip_archiver_search.cpp).
    bool SearchFrom(std::size_t index, TZipArchiveItem &item);
    bool Matches(const TDirItem &dirItem, const TZipArchiveItem &search) const;

    // Item loop (zip_archiver_loop.cpp) and one item (zip_archiver_extract.cpp).
    void MarkItems(const std::string &fileMask, std::uint32_t searchAttr, const std::string &exclusionMask);
    bool RunItemLoop(TZipProcessOperation operation);
    void ProcessItem(std::size_t index, TZipProcessOperation operation, bool &abortLoop);
    void ExtractItem(std::size_t index);
    bool MayReplace(const std::filesystem::path &target, const TDirItem &item, const std::string &name);
    void TestItem(std::size_t index);
    TZipDecodeResult ExtractItemToStream(std::size_t index, TZipOutput &output);
    void CheckReady() const;
    std::filesystem::path TargetFolder();

    // Adding (zip_archiver_add.cpp).
    bool AddFoundEntry(const TZipFoundEntry &entry, const std::filesystem::path &baseFolder);
    bool MayReplaceItem(const TDirItem &item, const TZipFoundEntry &entry, std::string &storedName);
    void FillNewItem(TDirItem &item, const TZipFoundEntry &entry) const;
    bool IsExcluded(const std::filesystem::path &path, const std::vector<std::string> &exclusions,
                    const std::filesystem::path &baseFolder) const;

    // The commit (zip_archiver_commit.cpp) and one item (zip_archiver_write_item.cpp).
    bool Commit();
    bool WriteItems(TZipArchiveOutput &output);
    bool WriteNewItemWithRetry(std::size_t index, TZipArchiveOutput &output, bool &abortCommit);
    bool WriteNewItem(TDirItem &item, TZipArchiveOutput &output);
    std::uint64_t SourceSize(const TFileSource &source, const std::string &sourceName) const;
    bool ChooseLayout(TDirItem &item, std::uint64_t size, std::uint64_t headerAt) const;
    void ChooseMethod(TDirItem &item, const TZipPendingSource &pending, std::uint64_t size) const;
    void BuildExtraFields(TDirItem &item, const Bytes &storedName) const;
    bool EncodeSource(TDirItem &item, TFileSource &source, std::uint64_t size, TZipArchiveOutput &output);
    void CopyUnchangedItem(TDirItem &item, TZipArchiveOutput &output);
    void AdoptWrittenArchive(std::uint64_t directoryPosition);
    void RollBack();

    // Dispatchers (zip_archiver.cpp).
    bool DoFileProgress(const std::string &fileName, TZipProgressPhase phase, double progress);
    bool DoOverallProgress(TZipProgressPhase phase, double progress);
    bool DoConfirmProcessFile(const std::string &fileName);
    bool DoConfirmOverwrite(const std::string &sourceName, std::string &destinationName);
    bool DoPassword(const std::string &fileName);
    TZipAction DoProcessFileFailure(const std::string &fileName, const EZipException &error);

    // TZipDecodeHost
    const std::string &CurrentPassword() const override { return password_; }
    bool AskPassword(const TDirItem &item) override;
    bool ReportProgress(std::uint64_t produced, std::uint64_t itemSize) override;
    // TZipEncodeHost
    bool ReportEncoding(std::uint64_t bytesRead, std::uint64_t sourceSize) override;

    std::string password_;
    TZipCompressionLevel compressionLevel_ = TZipCompressionLevel::clFastest;
    int compressionMode_ = 1;

    bool open_ = false;
    int openMode_ = 0;
    std::unique_ptr<TZipFile> file_;
    std::unique_ptr<TZipDirManager> directory_;
    std::filesystem::path workingFolder_;

    // The running operation.
    TZipProcessOperation operation_ = TZipProcessOperation::poExtract;
    std::string currentItemName_;
    std::size_t itemsProcessed_ = 0;
    std::size_t itemsToProcess_ = 0;
    bool aborted_ = false;
    bool skipped_ = false;
    bool progressEnabled_ = false;
    bool damageTolerant_ = true;

    // The update bracket and the commit.
    int updateCount_ = 0;
    TZipDirArray backup_; // the directory as it stood when the update began
    std::uint64_t totalBytes_ = 0;
    std::uint64_t bytesDone_ = 0;
};

} // namespace talvo::zip
