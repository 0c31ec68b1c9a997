/*
 * Holds the archiver's life cycle and event plumbing: opening and closing, compression settings,
 * and the Do* dispatchers that turn each optional event into a continue, skip or abort answer,
 * with a default when no handler is assigned. OpenArchive either creates a new archive file or
 * reads the central directory of an existing one, and CloseArchive commits pending items before
 * releasing both. The decode and encode host callbacks map byte counts onto the per-item and
 * overall percentages passed to the progress events; a cancel there sets aborted_.
 */
#include "zip/zip_archiver.h"

#include "common/file_system.h"
#include "zip/zip_records.h"

#include <array>

namespace talvo::zip {

// A function-local static, so one lock serves every archiver in the process; being recursive, the
// same thread may take it again while holding it.
std::recursive_mutex &ArchiverLock()
{
    static std::recursive_mutex lock;
    return lock;
}

TZipArchiver::TZipArchiver(std::string name) : Name(std::move(name)) {}

TZipArchiver::~TZipArchiver()
{
    CloseArchive();
}

void TZipArchiver::SetPassword(const std::string &value)
{
    // The method is reset only while no password is set, so a method chosen before the first
    // password is lost.
    if (password_.empty())
        EncryptionMethod = TZipCryptoAlgorithm::caPkzipClassic;
    password_ = value;
}

void TZipArchiver::SetCompressionLevel(TZipCompressionLevel level)
{
    // Indexed by the level's ordinal: clNone, clFastest, clNormal and clMax map to modes 0, 1, 6
    // and 9.
    static constexpr std::array<int, 4> kModeOfLevel = {0, 1, 6, 9};
    compressionLevel_ = level;
    compressionMode_ = kModeOfLevel[std::size_t(level)];
}

void TZipArchiver::SetCompressionMode(int mode)
{
    if (mode < 0 || mode > 9)
        throw EZipException(kNativeCompressionMode, Name);
    compressionMode_ = mode;
    // Maps the mode back to a level; for example, mode 5 gives clNormal and 7 gives clMax.
    compressionLevel_ = mode == 0   ? TZipCompressionLevel::clNone
                        : mode <= 3 ? TZipCompressionLevel::clFastest
                        : mode <= 6 ? TZipCompressionLevel::clNormal
                                    : TZipCompressionLevel::clMax;
}

void TZipArchiver::OpenArchive()
{
    if (FileName.filename().empty())
        throw EZipException(kNativeBlankFileName, Name);
    // Any archive already open is closed first, which commits its pending items.
    CloseArchive();
    try {
        std::error_code error;
        if (!std::filesystem::exists(FileName, error)) {
            openMode_ = kModeCreate;
            file_ = std::make_unique<TZipFile>(FileName, TZipFile::Mode::CreateNew);
            directory_ = std::make_unique<TZipDirManager>(*file_, damageTolerant_, Options.OEMFileNames);
        } else {
            // An existing file opens read/write only when write access is allowed, otherwise
            // read-only.
            openMode_ = WriteAccessOf(FileName) == TWriteAccess::Allowed ? kModeReadWrite : kModeReadOnly;
            file_ = std::make_unique<TZipFile>(FileName, TZipFile::Mode::Read);
            directory_ = std::make_unique<TZipDirManager>(*file_, damageTolerant_, Options.OEMFileNames);
            // A file without an end record is rejected even though the directory manager is damage
            // tolerant.
            if (!directory_->HasEndRecord())
                throw EZipException(kNativeDamagedOpen, Name);
            directory_->ReadCentralDirectory();
        }
    } catch (...) {
        // open_ is still false here, so this close only releases the file and the directory,
        // without committing.
        CloseArchive();
        throw;
    }
    open_ = true;
    // AfterOpen runs only after a successful open.
    if (AfterOpen)
        AfterOpen();
}

// Pending items of an unfinished update are committed first. A new
// archive that received nothing still gets its end record, so the file left
// behind is a valid empty archive.
void TZipArchiver::CloseArchive() noexcept
{
    try {
        if (open_)
            Commit();
    } catch (...) {
        // Closing never raises; the commit has rolled back.
    }
    try {
        // A created archive that is still empty gets a bare end record: the signature followed by
        // zeros, meaning no entries.
        if (open_ && openMode_ == kModeCreate && file_->Size() == 0) {
            std::array<Byte, kEndRecordSize> empty{};
            WriteU32LE(empty.data(), kEndRecordSignature);
            file_->Append(empty);
        }
    } catch (...) {
        // Closing never raises.
    }
    open_ = false;
    // Resetting the count means a bracket left open does not carry over to the next archive.
    updateCount_ = 0;
    directory_.reset();
    file_.reset();
}

std::size_t TZipArchiver::ItemCount() const
{
    return directory_ ? directory_->Items().Count() : 0;
}

bool TZipArchiver::DoFileProgress(const std::string &fileName, TZipProgressPhase phase, double progress)
{
    bool cancel = false;
    if (OnFileProgress)
        OnFileProgress(fileName, progress, operation_, phase, cancel);
    // A cancel is kept in aborted_, which stays set after the call; the return value is true when
    // the work should continue.
    if (cancel)
        aborted_ = true;
    return !cancel;
}

bool TZipArchiver::DoOverallProgress(TZipProgressPhase phase, double progress)
{
    bool cancel = false;
    if (OnOverallProgress)
        OnOverallProgress(progress, operation_, phase, cancel);
    if (cancel)
        aborted_ = true;
    return !cancel;
}

bool TZipArchiver::DoConfirmProcessFile(const std::string &fileName)
{
    bool confirm = true;
    if (OnConfirmProcessFile)
        OnConfirmProcessFile(fileName, operation_, confirm);
    return confirm;
}

bool TZipArchiver::DoConfirmOverwrite(const std::string &sourceName, std::string &destinationName)
{
    bool confirm = true;
    if (OnConfirmOverwrite)
        OnConfirmOverwrite(sourceName, destinationName, confirm);
    return confirm;
}

// Without a handler there is nobody to ask: the item is skipped.
bool TZipArchiver::DoPassword(const std::string &fileName)
{
    bool skip = true;
    if (OnPassword) {
        skip = false;
        // The handler may replace password_ through the reference and decides whether to skip;
        // skipped_ records the answer for the caller.
        OnPassword(fileName, password_, skip);
    }
    skipped_ = skip;
    return !skip;
}

TZipAction TZipArchiver::DoProcessFileFailure(const std::string &fileName, const EZipException &error)
{
    TZipAction action = TZipAction::fxaIgnore;
    if (OnProcessFileFailure)
        OnProcessFileFailure(fileName, operation_, error.NativeError(), error.ErrorCode(), error.what(),
                             action);
    else if (error.NativeError() == kNativeVolumeOpen)
        action = TZipAction::fxaAbort;
    return action;
}

bool TZipArchiver::AskPassword(const TDirItem &item)
{
    return DoPassword(item.name);
}

bool TZipArchiver::ReportProgress(std::uint64_t produced, std::uint64_t itemSize)
{
    if (!progressEnabled_)
        return true;
    // An empty item counts as size 2, so that the division stays finite.
    const double size = itemSize == 0 ? 2.0 : double(itemSize);
    const double itemShare = double(produced) / size;
    const double items = itemsToProcess_ == 0 ? 1.0 : double(itemsToProcess_);
    // Overall share example: 3 items, 1 done, the current one half done gives 100 × (0.5 + 1) / 3
    // = 50.
    return DoFileProgress(currentItemName_, TZipProgressPhase::ppProcess, 100.0 * itemShare) &&
           DoOverallProgress(TZipProgressPhase::ppProcess,
                             100.0 * (itemShare + double(itemsProcessed_)) / items);
}

bool TZipArchiver::ReportEncoding(std::uint64_t bytesRead, std::uint64_t sourceSize)
{
    if (!progressEnabled_)
        return true;
    const double itemShare = double(bytesRead) / double(sourceSize == 0 ? 2 : sourceSize);
    // Overall share is by bytes across all sources, for example 400 done plus 100 read of 1000
    // gives 50; with no total it reports 50.
    const double overall =
        totalBytes_ == 0 ? 50.0 : 100.0 * double(bytesDone_ + bytesRead) / double(totalBytes_);
    return DoFileProgress(currentItemName_, TZipProgressPhase::ppProcess, 100.0 * itemShare) &&
           DoOverallProgress(TZipProgressPhase::ppProcess, overall);
}

} // namespace talvo::zip
