#pragma once
// The exclusion test of AddFiles: whether a found path is excluded by one
// exclusion mask. "*.*" excludes everything. An absolute mask excludes
// paths in its own folder whose names match it (letter case ignored), or,
// when its name part is "*.*", every path below its folder. A relative mask
// with no folder part is matched against the path's name; one with a folder
// part against the path relative to the working folder.

#include <filesystem>
#include <string>

namespace talvo::zip {

bool ExcludedBy(const std::filesystem::path &path, const std::string &mask,
                const std::filesystem::path &workingFolder);

} // namespace talvo::zip
