/*
 * Chooses how a downloaded version is decoded, from its remote folder and its name's extension.
 */
#include "restore/decode_kind.h"

#include "restore/dir_case.h"

#include "datamodule/remote_paths.h"

namespace talvo {
namespace {

// From the last "." on, empty when there is none.
QString FileExtension(const QString &name)
{
    // "a.b.zip" gives ".zip", and a name with no dot gives empty.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

} // namespace

TDecodeKind DecodeKindOf(const QString &remoteFolder, const QString &name)
{
    const QString extension = FileExtension(name);
    // Raw is checked first, so under a share path even a ".zip" is kept as it is.
    if (IsSharePath(remoteFolder) || IsDirCaseName(name) ||
        extension.compare(QLatin1String(".fic"), Qt::CaseInsensitive) == 0)
        return TDecodeKind::Raw;
    if (extension.compare(QLatin1String(".zip"), Qt::CaseInsensitive) == 0)
        return TDecodeKind::Zip;
    return TDecodeKind::Sealed;
}

} // namespace talvo
