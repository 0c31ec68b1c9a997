#pragma once
// Questions to the operating system about entries of the file system, and
// the calls the C++ library does not offer. With file_handle.h the only
// place where the formats library calls the system's file interface; a port
// replaces file_system.cpp alone.

#include <cstdint>
#include <ctime>
#include <filesystem>

namespace talvo {

enum class TEntryType {
    Missing, // nothing of that name
    Unknown, // the system could not tell (no access to a folder on the way...)
    File,
    Folder,
    Link,
    Other, // devices, pipes, sockets
};

struct TEntryStatus {
    TEntryType type = TEntryType::Missing;
    std::uint64_t size = 0;
    std::time_t modified = 0;
    std::uint32_t permissions = 0; // 0777 bits
};

// The entry itself: a link is reported as a link.
TEntryStatus EntryStatus(const std::filesystem::path &path);
// What the name leads to, links followed.
TEntryStatus TargetStatus(const std::filesystem::path &path);

enum class TWriteAccess {
    Allowed,
    Denied,  // the entry's permissions refuse this user
    Unknown, // refused for another reason (missing, read-only file system...)
};
TWriteAccess WriteAccessOf(const std::filesystem::path &path);

// Creates one folder with the usual permissions (0755 less the process's
// mask); true when it was made or the name was taken already, by a folder
// or by anything else: callers that care look again.
bool MakeFolder(const std::filesystem::path &folder);

// Sets the entry's modification time (not that of a link's target); the
// access time is left as it is. False when the system refuses.
bool SetModifiedTime(const std::filesystem::path &path, std::time_t modified);

// Waits until the folder's entries (a rename into it) are on the disk.
// False when the folder cannot be opened or flushed.
bool FlushFolder(const std::filesystem::path &folder);

} // namespace talvo
