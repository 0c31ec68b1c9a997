// A folder's "dir.case" as the server hands it over. The input is the remote
// folder's path, a line break, then the file's bytes. Whatever the file says,
// it may change the letter case of the folder's local name and nothing
// else, and the folder's local path stays below the restore's destination.

#include "below_root.h"

#include "catalogue/global_messages.h"
#include "restore/dir_case.h"
#include "restore/local_folder.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace talvo;

// Never created: no link can lie on the way.
const QString kDestination = QStringLiteral("/nonexistent/restore destination");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype lineBreak = input.indexOf('\n');
    if (lineBreak < 0)
        return 0;
    const QString remotePath = QString::fromUtf8(input.left(lineBreak));
    const QString parent = remotePath.left(remotePath.lastIndexOf(u'/') + 1);
    const QString name = remotePath.mid(parent.size());
    const QByteArray contents = input.mid(lineBreak + 1);

    const std::optional<QString> line = DirCaseFirstLine(contents);
    if (line.has_value() == contents.isEmpty())
        std::abort();
    if (line && (line->contains(u'\r') || line->contains(u'\n')))
        std::abort();

    const QString local = LocalFolderName(parent, name, line);
    if (local != name && local.toLower() != name)
        std::abort();

    const std::optional<QString> path = TLocalFolder(kDestination).Child(local).Path(*Messages());
    if (path && !fuzz::StaysBelow(kDestination, *path))
        std::abort();
    return 0;
}
