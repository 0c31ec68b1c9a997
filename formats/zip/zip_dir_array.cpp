/*
 * Keeps the item vector and the hashed name index in step: appending, renaming, deleting and
 * clearing change both, so the same position names the same item in each.
 */
#include "zip/zip_dir_array.h"

#include "zip/zip_errors.h"

namespace talvo::zip {

void TZipDirArray::Append(TDirItem item)
{
    names_.Add(item.name);
    items_.push_back(std::move(item));
}

TDirItem &TZipDirArray::ItemAt(std::size_t index)
{
    if (index >= items_.size())
        throw EZipException(kNativeDirItemIndex);
    return items_[index];
}

const TDirItem &TZipDirArray::ItemAt(std::size_t index) const
{
    if (index >= items_.size())
        throw EZipException(kNativeDirItemIndex);
    return items_[index];
}

void TZipDirArray::Rename(std::size_t index, std::string name)
{
    // This is checked first, so an out-of-range index throws before the name index is touched.
    TDirItem &item = ItemAt(index);
    names_.Replace(index, name);
    item.name = std::move(name);
}

void TZipDirArray::Delete(std::size_t index)
{
    // This is checked here, with its own error code, before either list changes.
    if (index >= items_.size())
        throw EZipException(kNativeDirItemDeleteIndex);
    names_.Delete(index);
    items_.erase(items_.begin() + std::ptrdiff_t(index));
}

void TZipDirArray::Clear()
{
    items_.clear();
    names_.Clear();
}

void TZipDirArray::ClearMarks()
{
    for (auto &item : items_)
        item.marked = false;
}

} // namespace talvo::zip
