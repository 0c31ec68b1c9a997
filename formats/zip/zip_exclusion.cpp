/*
 * Decides whether one found path falls under one exclusion mask. It picks a comparison from the
 * mask's shape: the catch-all, an absolute mask, a bare name, or a relative path.
 */
#include "zip/zip_exclusion.h"

#include "zip/zip_text.h"
#include "zip/zip_wildcard.h"

namespace talvo::zip {
namespace {

bool SameFolder(const std::filesystem::path &a, const std::filesystem::path &b)
{
    return LowerCaseUtf8(a.string()) == LowerCaseUtf8(b.string());
}

bool Below(const std::filesystem::path &path, const std::filesystem::path &folder)
{
    const auto relative = path.lexically_relative(folder);
    // lexically_relative gives an empty path when no relation can be computed, and one starting
    // with ".." when the path lies outside the folder. The folder itself yields ".", so it counts
    // as below.
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

bool ExcludedBy(const std::filesystem::path &path, const std::string &mask,
                const std::filesystem::path &workingFolder)
{
    if (mask == "*.*")
        return true;
    const std::filesystem::path maskPath(mask);
    if (maskPath.is_absolute()) {
        const auto maskFolder = maskPath.parent_path().lexically_normal();
        if (SameFolder(path.parent_path(), maskFolder))
            return MatchesMask(path.filename().string(), maskPath.filename().string());
        return maskPath.filename() == "*.*" && Below(path, maskFolder);
    }
    if (!maskPath.has_parent_path())
        return MatchesMask(path.filename().string(), mask);
    return MatchesMask(path.lexically_relative(workingFolder).generic_string(), mask);
}

} // namespace talvo::zip
