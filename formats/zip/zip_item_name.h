#pragma once
// The stored name of a disk file (NormalizeItemName): relative to the base
// folder, or the file's name only, or its absolute path, by the store-path
// mode; "/" between folders, no leading separator; a folder's name gets its
// trailing "/" from the caller.

#include "zip/zip_options.h"

#include <filesystem>
#include <string>

namespace talvo::zip {

// fileName and baseFolder are made absolute against the current folder
// first. A relative path that climbs out of the base folder keeps the
// absolute name instead.
std::string NormalizeItemName(const std::filesystem::path &fileName, const std::filesystem::path &baseFolder,
                              TZipStorePathMode mode);

} // namespace talvo::zip
