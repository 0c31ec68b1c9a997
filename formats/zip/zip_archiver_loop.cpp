// ExtractFiles / TestFiles: marking the items a mask finds and the item loop
// with its events, failure actions and cancel.
#include "zip/zip_archiver.h"

namespace talvo::zip {

// Returns false when the start progress event refuses, when a failure action asks to abort, or
// when aborted_ is set.
bool TZipArchiver::ExtractFiles(const std::string &fileMask, std::uint32_t searchAttr,
                                const std::string &exclusionMask)
{
    MarkItems(fileMask, searchAttr, exclusionMask);
    return RunItemLoop(TZipProcessOperation::poExtract);
}

bool TZipArchiver::TestFiles(const std::string &fileMask, std::uint32_t searchAttr,
                             const std::string &exclusionMask)
{
    MarkItems(fileMask, searchAttr, exclusionMask);
    return RunItemLoop(TZipProcessOperation::poTest);
}

// Old marks are cleared first, so only the items found by this search are processed. The search
// goes through FindFirst and FindNext, so recursion, masks and the attribute filter apply exactly
// as they do there.
void TZipArchiver::MarkItems(const std::string &fileMask, std::uint32_t searchAttr,
                             const std::string &exclusionMask)
{
    CheckReady();
    directory_->Items().ClearMarks();
    TZipArchiveItem found;
    for (bool more = FindFirst(fileMask, found, searchAttr, exclusionMask); more; more = FindNext(found))
        directory_->Items().ItemAt(found.SearchIndex).marked = true;
}

void TZipArchiver::CheckReady() const
{
    if (!open_)
        throw EZipException(kNativeNotOpen, Name);
}

// The lock is held for the whole loop. itemsToProcess_ is counted before the start event so that
// progress handlers can see the total.
bool TZipArchiver::RunItemLoop(TZipProcessOperation operation)
{
    std::lock_guard guard(ArchiverLock());
    operation_ = operation;
    itemsProcessed_ = 0;
    itemsToProcess_ = 0;
    for (const auto &item : directory_->Items())
        itemsToProcess_ += item.marked ? 1 : 0;
    aborted_ = false;
    progressEnabled_ = true;
    if (!DoOverallProgress(TZipProgressPhase::ppStart, 0.0))
        return false;
    bool abortLoop = false;
    // Ends on aborted_, which event handlers can set, or on an abort chosen as a failure action.
    for (std::size_t i = 0; i < directory_->Items().Count() && !aborted_ && !abortLoop; ++i) {
        if (directory_->Items().ItemAt(i).marked)
            ProcessItem(i, operation, abortLoop);
    }
    // Reported even when the loop stopped early.
    DoOverallProgress(TZipProgressPhase::ppEnd, 100.0);
    return !aborted_ && !abortLoop;
}

// A retry repeats the whole item, including the confirmation and start events. An item that is
// refused, stopped by its start event or ignored after a failure is not counted as processed.
void TZipArchiver::ProcessItem(std::size_t index, TZipProcessOperation operation, bool &abortLoop)
{
    const std::string name = directory_->Items().ItemAt(index).name;
    currentItemName_ = name;
    TZipAction action = TZipAction::fxaIgnore;
    do {
        action = TZipAction::fxaIgnore;
        try {
            if (!DoConfirmProcessFile(name))
                return;
            if (!DoFileProgress(name, TZipProgressPhase::ppStart, 0.0))
                return;
            if (operation == TZipProcessOperation::poExtract)
                ExtractItem(index);
            else
                TestItem(index);
            DoFileProgress(name, TZipProgressPhase::ppEnd, 100.0);
        } catch (const EZipException &error) {
            action = DoProcessFileFailure(name, error);
            if (action == TZipAction::fxaAbort)
                abortLoop = true;
            if (action != TZipAction::fxaRetry)
                return;
        }
    } while (action == TZipAction::fxaRetry);
    // Not counted once an abort has been raised.
    if (!aborted_)
        ++itemsProcessed_;
}

} // namespace talvo::zip
