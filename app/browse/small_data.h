#pragma once
// TSmall: the data behind every row of the version list and every node of the
// folder tree. A list row holds the folder or version it shows; a tree node
// only its remote path in Name.

#include "dates/date_time.h"
#include "sftp/sftp_types.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace talvo {

enum TSmallKind : std::uint8_t {
    smallPlain = 0,
    smallParentRow = 1, // the ".." row, always listed first
};

struct TSmall {
    QString Name;                         // folder name, a version's lower-case file name, or a node's path
    TDateTime Date = 0;                   // folder: the server's time, unconverted; version: its UTC date
    std::int64_t Size = -1;               // -1 marks a folder
    std::optional<TElSftpFileInfo> Entry; // none for the parent row
    std::uint8_t Kind = smallPlain;

    bool IsFolder() const { return Size == -1; }
    bool IsParentRow() const { return Kind == smallParentRow; }
};

} // namespace talvo
