#pragma once
// Whether a restore may write into a destination folder: the folder and any
// missing parent are created, then a scratch file is written into it and
// removed again. Only what really happens counts: permission bits alone may
// say yes where the medium refuses, or no where an administrator may write.

#include <string_view>

namespace talvo {

// The scratch file's name, written with the line "test". When the name is
// taken, a numbered variant ("__tmp__1.tmp", ...) is used instead: an
// existing file or link of that name is left as it was.
inline constexpr std::string_view kWriteCheckFileName = "__tmp__.tmp";

// True when the folder exists afterwards and the scratch file could be
// written; the scratch file it created is deleted whatever the outcome (a
// failure to delete it is not the folder's fault and is ignored).
bool FolderAcceptsFiles(std::string_view folder);

} // namespace talvo
