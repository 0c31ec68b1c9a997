#pragma once
// The name under which an uploaded file is kept: "DATET" + the hexadecimal
// form of its last-write time in UTC + "-" + its name + ".fic". An unchanged
// file gets the same name again, which is how a second upload is recognised.

#include <QString>

#include <filesystem>

namespace talvo {

// The name a file travels under before it gets its dated name.
inline constexpr char kUploadTempName[] = "upload.tmp";

QString DatedUploadName(const std::filesystem::path &localFile);

// False for a local name whose bytes are no UTF-8 text: the server would get
// another name than the one on disk.
bool ServerCanTake(const std::filesystem::path &localName);

} // namespace talvo
