/*
 * Builds the dated remote name an upload is kept under, and checks whether a local name's bytes
 * survive conversion to QString and back unchanged.
 */
#include "disk/upload_name.h"

#include "dates/date_time.h"
#include "files/file_layer.h"

namespace talvo {

QString DatedUploadName(const std::filesystem::path &localFile)
{
    return QStringLiteral("DATET") + DateToHex(FileLastWriteUtc(localFile.native())) + u'-' +
           QString::fromStdString(localFile.filename().native()) + QStringLiteral(".fic");
}

bool ServerCanTake(const std::filesystem::path &localName)
{
    const std::string &bytes = localName.native();
    // Invalid UTF-8 bytes do not decode back to the same bytes, so the comparison fails for them.
    return QString::fromStdString(bytes).toStdString() == bytes;
}

} // namespace talvo
