#pragma once
// Qt paths handed to the file layer and the formats library in the file
// system's own encoding.

#include <QFile>
#include <QString>

#include <filesystem>

namespace talvo {

inline std::filesystem::path NativePath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace talvo
