#pragma once
// The in-memory directory: the items in archive order and their name index.

#include "zip/zip_dir_item.h"
#include "zip/zip_hashed_list.h"

#include <vector>

namespace talvo::zip {

class TZipDirArray {
public:
    std::size_t Count() const { return items_.size(); }
    void Reserve(std::size_t count) { items_.reserve(count); }
    void Append(TDirItem item);
    // The item in place; EZipException 3 outside 0 .. Count() - 1.
    TDirItem &ItemAt(std::size_t index);
    const TDirItem &ItemAt(std::size_t index) const;
    // Index of the item of that name, letter case ignored; -1 when absent.
    int FindName(std::string_view name) const { return names_.IndexOf(name); }
    // The name index follows both. EZipException 3 and 4 outside the range.
    void Rename(std::size_t index, std::string name);
    void Delete(std::size_t index);
    void Clear();
    void ClearMarks();

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<TDirItem> items_;
    TZipHashedStringList names_;
};

} // namespace talvo::zip
