/*
 * Keeps lower-cased UTF-32 keys in item order, plus a lazily built hash map from each key to its
 * first position. Add keeps a valid map current. Replace and Delete invalidate it, and the next
 * IndexOf rebuilds it.
 */
#include "zip/zip_hashed_list.h"

#include "zip/zip_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace talvo::zip {

std::size_t TZipStringHash::operator()(const std::u32string &key) const
{
    std::uint32_t h = 0;
    for (const char32_t c : key)
        h = std::rotl(h, 2) ^ std::uint32_t(c);
    return h;
}

void TZipHashedStringList::Add(std::string_view utf8Name)
{
    keys_.push_back(LowerCaseUtf8(utf8Name));
    // The first of equal names keeps the index entry, as a list search would.
    if (indexValid_)
        index_.try_emplace(keys_.back(), int(keys_.size() - 1));
}

int TZipHashedStringList::IndexOf(std::string_view utf8Name) const
{
    // IndexOf is const, but building the index is allowed because the map and its flag are
    // mutable.
    if (!indexValid_)
        BuildIndex();
    const auto found = index_.find(LowerCaseUtf8(utf8Name));
    return found == index_.end() ? -1 : found->second;
}

// Both drop the index: positions and first-of-equal-names may change.
void TZipHashedStringList::Replace(std::size_t position, std::string_view utf8Name)
{
    keys_.at(position) = LowerCaseUtf8(utf8Name);
    indexValid_ = false;
}

void TZipHashedStringList::Delete(std::size_t position)
{
    keys_.erase(keys_.begin() + std::ptrdiff_t(position));
    indexValid_ = false;
}

void TZipHashedStringList::Clear()
{
    keys_.clear();
    index_.clear();
    indexValid_ = false;
}

void TZipHashedStringList::BuildIndex() const
{
    index_.clear();
    // At least 1000 entries are reserved, so small lists that keep growing through Add do not
    // rehash early.
    index_.reserve(std::max<std::size_t>(keys_.size(), 1000));
    for (std::size_t i = 0; i < keys_.size(); ++i)
        index_.try_emplace(keys_[i], int(i));
    indexValid_ = true;
}

} // namespace talvo::zip
