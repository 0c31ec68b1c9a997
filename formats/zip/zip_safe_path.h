#pragma once
// Entry names from an archive are untrusted: this turns one into path
// components below the extraction folder, or refuses it. "/" and "\" both
// separate; a name that is absolute, carries a drive or UNC prefix, or has an
// empty, "." or ".." component is refused, so the result cannot leave the
// folder. One trailing separator (a folder entry) is allowed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvo::zip {

std::optional<std::vector<std::string>> SafeEntryComponents(std::string_view name);

// Creates root/components[0]/... folder by folder, refusing any existing
// component that is not a real folder (a link is never followed). Returns
// the deepest folder, or nothing when a folder cannot be made safely.
std::optional<std::filesystem::path> CreateFoldersBelow(const std::filesystem::path &root,
                                                        const std::vector<std::string> &components);

} // namespace talvo::zip
