#include "files/folder_write_check.h"

#include "common/file_handle.h"
#include "files/file_layer.h"

#include <cerrno>
#include <optional>
#include <string>

namespace talvo {
namespace {

// Enough variants for a folder crowded with leftovers of earlier checks.
constexpr int kScratchVariants = 100;

// "__tmp__.tmp", then "__tmp__1.tmp", "__tmp__2.tmp" and so on.
std::string ScratchName(int variant)
{
    const std::string name(kWriteCheckFileName);
    if (variant == 0)
        return name;
    const auto dot = name.rfind('.');
    return name.substr(0, dot) + std::to_string(variant) + name.substr(dot);
}

// Writes the scratch file under the first free name and returns that name;
// nothing when the folder refuses it. Only a file created here is written,
// so a user's file or a link of that name is never touched.
std::optional<std::string> WriteScratchFile(const std::string &folder)
{
    for (int variant = 0; variant < kScratchVariants; ++variant) {
        const std::string path = folder + kPathSeparator + ScratchName(variant);
        TFileHandle file(path, TFileHandle::TOpen::CreateNew);
        if (!file.IsOpen() && file.Error() == EEXIST)
            continue;
        if (!file.IsOpen())
            return std::nullopt;
        const bool written = file.Write(AsBytes(std::string_view("test\n"))) && file.Close();
        if (!written)
            LongDeleteFile(path);
        return written ? std::optional(path) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

bool FolderAcceptsFiles(std::string_view folder)
{
    if (folder.empty() || !LongForceDirectories(folder))
        return false;
    const auto scratch = WriteScratchFile(ExcludeTrailingBackslashA(folder));
    if (scratch)
        LongDeleteFile(*scratch);
    return scratch.has_value();
}

} // namespace talvo
