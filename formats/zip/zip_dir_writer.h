#pragma once
// Writes the central directory after the entries: one entry per item, then
// the Zip64 end record and locator when the count or the size need them,
// then the end record and the archive comment.

#include "zip/zip_archive_output.h"
#include "zip/zip_dir_array.h"

namespace talvo::zip {

// Each item's name and extra lengths are recomputed; its Zip64 field is
// made anew from the values whose fixed fields hold the marker, and its
// other extra fields are written back as held. The directory is assembled
// in memory and appended in one write (std::system_error when it fails).
void WriteCentralDirectory(TZipDirArray &items, ByteSpan archiveComment, bool oemFileNames,
                           TZipArchiveOutput &output);

} // namespace talvo::zip
