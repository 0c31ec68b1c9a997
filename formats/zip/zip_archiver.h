#pragma once
// TZipArchiver: the ZIP archiver component. Properties and events, opening
// and closing an archive, the item search, and extracting and testing items.
//
// One archiver object per call is the intended use: the password, the
// options and the error state belong to the object, so two restores never
// share them. The process-wide ArchiverLock still serialises the item loops
// of all archivers.

#include "zip/zip_dir_manager.h"
#include "zip/zip_errors.h"
#include "zip/zip_file.h"
#include "zip/zip_item_decoder.h"
#include "zip/zip_options.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace talvo::zip {

std::recursive_mutex &ArchiverLock();

class TZipArchiver : private TZipDecodeHost {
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
};

} // namespace talvo::zip
