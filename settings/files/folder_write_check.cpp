#include "files/folder_write_check.h"

#include "files/file_layer.h"

#include <fstream>
#include <string>

namespace talvo {

bool FolderAcceptsFiles(std::string_view folder)
{
    if (folder.empty() || !LongForceDirectories(folder))
        return false;
    const std::string scratch =
        ExcludeTrailingBackslashA(folder) + kPathSeparator + std::string(kWriteCheckFileName);
    if (PathExists(scratch) && !LongFileExists(scratch))
        return false; // a folder of that name: nothing could be written over it
    bool written = false;
    {
        std::ofstream file(scratch, std::ios::binary | std::ios::trunc);
        file << "test\n";
        file.flush();
        written = file.good();
    }
    LongDeleteFile(scratch);
    return written;
}

} // namespace talvo
