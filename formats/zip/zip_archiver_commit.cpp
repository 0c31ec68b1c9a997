// The commit: every item of the directory is written into a new copy of the
// archive (pending items encoded from their sources, the others copied from
// the archive as it stands), then the central directory; the copy replaces
// the archive only when all of it is written. A failure, an abort or a
// cancel drops the copy and gives the directory back its state from before
// the update.
#include "zip/zip_archiver.h"

#include "zip/zip_dir_writer.h"
#include "zip/zip_records.h"

#include <system_error>

namespace talvo::zip {
namespace {

// A data descriptor after an entry's data: CRC-32 and both sizes, 32- or
// 64-bit, with or without its signature.
std::uint64_t DataDescriptorSize(const TZipFile &file, std::uint64_t at, bool zip64)
{
    Byte signature[4];
    const bool withSignature =
        file.ReadExactAt(at, signature) && ReadU32LE(signature) == kDataDescriptorSignature;
    return (withSignature ? 4 : 0) + 4 + (zip64 ? 16 : 8);
}

} // namespace

bool TZipArchiver::Commit()
{
    if (updateCount_ == 0)
        return true;
    updateCount_ = 0;
    itemsProcessed_ = itemsToProcess_ = 0;
    totalBytes_ = bytesDone_ = 0;
    aborted_ = false;
    progressEnabled_ = true;
    operation_ = TZipProcessOperation::poDelete;
    for (const auto &item : directory_->Items()) {
        if (!item.pending)
            continue;
        if (itemsToProcess_++ == 0)
            operation_ = item.pending->operation;
        totalBytes_ += item.UncompressedSize();
    }
    if (!DoOverallProgress(TZipProgressPhase::ppStart, 0.0)) {
        RollBack();
        return false;
    }
    std::uint64_t directoryPosition = 0;
    try {
        TZipArchiveOutput output(FileName);
        if (!output.AppendFrom(*file_, 0, directory_->StubSize()))
            throw TruncatedRecord();
        if (!WriteItems(output)) {
            RollBack();
            return false;
        }
        directoryPosition = output.Position();
        try {
            WriteCentralDirectory(directory_->Items(), directory_->Comment(), Options.OEMFileNames, output);
        } catch (const std::system_error &) {
            throw EZipException(kNativeShortWrite, Name);
        }
        output.Commit(Options.FlushBuffers);
    } catch (...) {
        RollBack();
        throw;
    }
    AdoptWrittenArchive(directoryPosition);
    DoOverallProgress(TZipProgressPhase::ppEnd, 100.0);
    return true;
}

// False when the commit was aborted or cancelled.
bool TZipArchiver::WriteItems(TZipArchiveOutput &output)
{
    auto &items = directory_->Items();
    for (std::size_t i = 0; i < items.Count();) {
        TDirItem &item = items.ItemAt(i);
        if (!item.pending) {
            CopyUnchangedItem(item, output);
            ++itemsProcessed_, ++i;
            continue;
        }
        bool abortCommit = false;
        const bool written = WriteNewItemWithRetry(i, output, abortCommit);
        if (abortCommit || aborted_)
            return false;
        if (written) {
            ++itemsProcessed_, ++i;
        } else if (item.pending->operation == TZipProcessOperation::poAdd) {
            items.Delete(i); // an ignored new item is left out
        } else {
            CopyUnchangedItem(item, output); // an ignored update keeps the old version
            ++i;
        }
    }
    return true;
}

bool TZipArchiver::WriteNewItemWithRetry(std::size_t index, TZipArchiveOutput &output, bool &abortCommit)
{
    TDirItem &item = directory_->Items().ItemAt(index);
    const TDirItem added = item;
    const std::uint64_t start = output.Position();
    while (true) {
        try {
            return WriteNewItem(item, output);
        } catch (const EZipException &error) {
            output.TruncateTo(start);
            item = added;
            const bool update = added.pending->operation == TZipProcessOperation::poUpdate;
            const auto action =
                DoProcessFileFailure(update ? added.name : added.pending->sourceFileName.string(), error);
            if (action == TZipAction::fxaRetry)
                continue;
            abortCommit = action == TZipAction::fxaAbort;
            return false;
        }
    }
}

// The item's local record (header, name, extra field, data and any data
// descriptor), copied byte for byte from the archive as it stands.
void TZipArchiver::CopyUnchangedItem(TDirItem &item, TZipArchiveOutput &output)
{
    const int original = backup_.FindName(item.name);
    if (original < 0)
        throw EZipException(kNativeCommitItemMissing, Name);
    if (item.pending)
        item = backup_.ItemAt(std::size_t(original));
    const std::uint64_t at = item.LocalHeaderOffset();
    Byte raw[kLocalHeaderSize];
    if (!file_->ReadExactAt(at, raw) || ReadU32LE(raw) != kLocalHeaderSignature)
        throw TruncatedRecord();
    ByteCursor cursor(ByteSpan(raw).subspan(4));
    const auto local = ReadLocalHeader(cursor);
    std::uint64_t length = kLocalHeaderSize + local.nameLength + local.extraLength + item.CompressedSize();
    if (item.flags & kFlagDataDescriptor)
        length += DataDescriptorSize(*file_, at + length, item.zip64);
    item.SetLocalHeaderOffset(output.Position());
    if (!output.AppendFrom(*file_, at, length))
        throw TruncatedRecord();
}

// The archive just written becomes the open one.
void TZipArchiver::AdoptWrittenArchive(std::uint64_t directoryPosition)
{
    auto written = std::move(directory_->Items());
    const Bytes comment = directory_->Comment();
    for (auto &item : written)
        item.pending.reset();
    try {
        auto file = std::make_unique<TZipFile>(FileName, TZipFile::Mode::Read);
        auto manager = std::make_unique<TZipDirManager>(*file, damageTolerant_, Options.OEMFileNames);
        manager->Adopt(std::move(written), directoryPosition, comment);
        directory_.reset();
        file_ = std::move(file);
        directory_ = std::move(manager);
    } catch (...) {
        CloseArchive();
        throw;
    }
}

void TZipArchiver::RollBack()
{
    directory_->Items() = backup_;
}

} // namespace talvo::zip
