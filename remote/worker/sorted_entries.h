#pragma once
// The order of a listing as the window shows it: by name, letter case
// ignored, in the order of the given locale's language.

#include "sftp/sftp_types.h"

#include <QLocale>

#include <vector>

namespace talvo {

std::vector<TElSftpFileInfo> SortedByName(std::vector<TElSftpFileInfo> entries, const QLocale &locale);

} // namespace talvo
