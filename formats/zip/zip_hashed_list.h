#pragma once
// The directory's name index: item names lower-cased, in item order, with a
// hash index built lazily at the first lookup, so lookups by name ignore
// letter case and stay constant-time on average.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace talvo::zip {

struct TZipStringHash {
    // h := (h rotated left by 2) xor c over the key's characters.
    std::size_t operator()(const std::u32string &key) const;
};

class TZipHashedStringList {
public:
    void Add(std::string_view utf8Name);
    // Position of the name (letter case ignored), or -1.
    int IndexOf(std::string_view utf8Name) const;
    void Replace(std::size_t position, std::string_view utf8Name);
    void Delete(std::size_t position);
    void Clear();

private:
    void BuildIndex() const;

    std::vector<std::u32string> keys_;
    mutable std::unordered_map<std::u32string, int, TZipStringHash> index_;
    mutable bool indexValid_ = false;
};

} // namespace talvo::zip
