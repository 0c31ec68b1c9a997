#pragma once
// The disk search of AddFiles: resolves a file mask against the working
// folder and finds the files and folders it names.
//
// A mask that is relative or holds wildcards searches its folder for files
// whose names match its name part; then, when the attribute mask holds the
// folder bit, a sub-folder whose name matches is offered as a folder and,
// once taken, searched the same way; with recursion, the other sub-folders
// are searched too. An absolute mask without wildcards names one entry.
//
// Only regular files and real folders are found: a link to a file counts
// as the file, a link to a folder is never entered, and devices, pipes and
// sockets are never offered.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace talvo::zip {

inline constexpr std::uint32_t kAttributeHidden = 0x02;

struct TZipFoundEntry {
    std::filesystem::path fullName;
    std::uint32_t attributes = 0; // archive (0x20) or folder (0x10), read-only, hidden
    bool folder = false;
    std::uint64_t size = 0;
    std::time_t modified = 0;
};

// The entry of that name, or nothing when it is neither a file nor a folder.
std::optional<TZipFoundEntry> DiskEntryOf(const std::filesystem::path &path);

struct TZipDiskSearch {
    std::filesystem::path workingFolder; // absolute
    std::uint32_t searchAttr = 0;
    bool recurse = false;
    // Entries (and folders not to enter) that the exclusion masks name.
    std::function<bool(const std::filesystem::path &)> excluded;
    // Takes one entry; returns whether it was added.
    std::function<bool(const TZipFoundEntry &)> found;

    void Run(const std::string &mask) const;

private:
    void SearchFolder(const std::filesystem::path &folder, const std::string &pattern,
                      bool carryIntoSubFolders) const;
};

} // namespace talvo::zip
