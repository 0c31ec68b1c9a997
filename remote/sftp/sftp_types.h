#pragma once
// What a listing and an attribute request give back.

#include <cstdint>
#include <string>

namespace talvo {

struct TElSftpFileAttributes {
    std::uint64_t Size = 0;
    std::uint32_t Permissions = 0;     // the mode bits, file type included
    std::int64_t ModificationTime = 0; // seconds since 1970-01-01 UTC, as the server gives it
    bool Directory = false;
};

struct TElSftpFileInfo {
    std::string Name;
    std::string LongName; // the server's "ls -l" line
    TElSftpFileAttributes Attributes;
};

} // namespace talvo
