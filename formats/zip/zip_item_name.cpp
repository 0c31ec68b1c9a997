#include "zip/zip_item_name.h"

namespace talvo::zip {
namespace {

// "folder/." and "folder/" both name the folder; a file whose name ends in
// a dot keeps it (only Windows drops such dots).
std::string WithoutTrailingSeparator(std::string name)
{
    if (name.size() > 1 && name.back() == '/')
        name.pop_back();
    return name;
}

} // namespace

std::string NormalizeItemName(const std::filesystem::path &fileName, const std::filesystem::path &baseFolder,
                              TZipStorePathMode mode)
{
    const auto base = std::filesystem::absolute(baseFolder).lexically_normal();
    const auto file =
        std::filesystem::path(WithoutTrailingSeparator((base / fileName).lexically_normal().string()));
    std::string name;
    switch (mode) {
    case TZipStorePathMode::spNoPath:
        name = file.filename().string();
        break;
    case TZipStorePathMode::spRelativePath: {
        const auto relative = file.lexically_relative(base);
        const bool outside = relative.empty() || *relative.begin() == "..";
        name = outside ? file.string() : relative.string();
        break;
    }
    case TZipStorePathMode::spFullPath:
    case TZipStorePathMode::spFullPathWithDrive:
        name = file.string();
        break;
    }
    if (name.starts_with("/"))
        name.erase(0, 1);
    return name;
}

} // namespace talvo::zip
