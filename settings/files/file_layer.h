#pragma once
// The file layer every backup, restore, upload and journal operation goes
// through. This is the Linux form: plain paths with "/", no long-path prefix
// and no attribute bits. A Windows build replaces this file and its source.
// No function raises on a missing file or a refused operation.

#include "dates/date_time.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace talvo {

inline constexpr char kPathSeparator = '/';

// True when an entry that is not a folder exists (one trailing separator is
// ignored); a link counts as the entry it is, not as its target.
bool LongFileExists(std::string_view name);
bool LongDirectoryExists(std::string_view name);
// A file or a folder.
bool PathExists(std::string_view name);
// -1 when nothing is found.
std::int64_t GetFileSize64(std::string_view name);

bool LongCreateDir(std::string_view name);
// Creates every missing level; true when the folder exists afterwards.
bool LongForceDirectories(std::string_view name);
bool LongDeleteFile(std::string_view name);
// Renames or moves; fails, never replacing, when the new name exists.
bool LongMoveFile(std::string_view oldName, std::string_view newName);

// True when this user may write the entry.
bool IsWritable(std::string_view name);
// Gives the entry the current time as its last-write time.
bool TouchFile(std::string_view name);
// Creates the file empty, readable and writable by its owner only, unless it
// exists already (then left as it is); true when it exists afterwards.
bool CreateOwnerOnlyFile(std::string_view name);
// Lets only the owner list, enter and change the folder.
bool MakeFolderOwnerOnly(std::string_view name);

// The invalid handle of LongFileOpen.
inline constexpr int kInvalidHandle = -1;
// Open mode words: bits 0-1 the access (0 read, 1 write, 2 both), bits 4-7
// the sharing (0x00 to 0x40); kCreateMode creates or truncates the file for
// reading and writing. An access of 3 or a sharing above 0x40 gives the
// invalid handle without opening anything. Sharing has no counterpart here
// and is only checked.
inline constexpr unsigned kCreateMode = 0xFFFF;
int LongFileOpen(std::string_view name, unsigned mode);
void LongFileClose(int handle);

// Last-write time of the entry as a UTC date-time, 0 when nothing is found.
TDateTime FileLastWriteUtc(std::string_view name);
// The same in local time, -1 when nothing is found.
TDateTime LongFileModifiedTime(std::string_view name);

// Everything up to and including the last separator, empty when there is none.
std::string ExtractPathPart(std::string_view path);
// Everything after the last separator, the whole text when there is none.
std::string ExtractNamePart(std::string_view path);
// The path without one trailing separator.
std::string ExcludeTrailingBackslashA(std::string_view path);

} // namespace talvo
