#pragma once
// The local side of an upload: what a dropped folder holds. Links are never
// followed: a link to a folder is not walked into (it could lead out of the
// dropped folder or round in a loop), and a link to a file is not read.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace talvo {

enum class TLocalKind {
    File,   // a regular file
    Folder, // a real folder, not a link to one
    Other,  // a link, a device, a pipe or a socket: never sent
};

struct TLocalEntry {
    std::filesystem::path path;
    TLocalKind kind;
};

TLocalKind LocalKindOf(const std::filesystem::path &path);

// The entries of a folder, hidden ones included, in name order; an unreadable
// folder gives the entries read so far.
std::vector<TLocalEntry> ListLocalFolder(const std::filesystem::path &folder);

// The entries below a folder that are not folders, at every depth: what an
// upload of the folder will go through. Stops counting once `stopping` says so.
std::int64_t CountFilesBelow(const std::filesystem::path &folder, const std::function<bool()> &stopping);

} // namespace talvo
