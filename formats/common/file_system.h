#pragma once
// Questions to the operating system about entries of the file system, and
// the calls the C++ library does not offer. With file_handle.h the only
// place where the formats library calls the system's file interface; a port
// replaces file_system.cpp alone.

#include <filesystem>

namespace talvo {

// Waits until the folder's entries (a rename into it) are on the disk.
// False when the folder cannot be opened or flushed.
bool FlushFolder(const std::filesystem::path &folder);

} // namespace talvo
