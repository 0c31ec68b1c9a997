/*
 * Helpers for remote names: where a character last occurs, how a backup name is cut down to its
 * plain file name, and how a folder gets its trailing slash.
 */
#include "session/backup_names.h"

#include <array>

namespace talvo {

int LastCharPos(const QString &s, QChar c)
{
    // lastIndexOf gives -1 when the character is absent, so adding 1 yields 0 for none and a
    // 1-based position otherwise.
    return int(s.lastIndexOf(c)) + 1;
}

QString CleanBackupName(const QString &name)
{
    if (name.size() <= 4)
        return name;
    QString result = name;
    // The prefix is compared without case; a name with no hyphen is kept whole.
    if (name.left(5).toUpper() == QLatin1String("DATET")) {
        const qsizetype hyphen = name.indexOf(u'-');
        if (hyphen >= 0)
            result = name.mid(hyphen + 1);
    }
    static const std::array<QLatin1String, 3> suffixes{QLatin1String(".bkp"), QLatin1String(".zip"),
                                                       QLatin1String(".fic")};
    // At most one listed extension is cut, compared without case: "a.ZIP" gives "a".
    const QString tail = result.right(4).toLower();
    for (const QLatin1String &suffix : suffixes) {
        if (tail == suffix) {
            result.chop(4);
            break;
        }
    }
    return result;
}

QString WithTrailingSlash(const QString &folder)
{
    if (folder.isEmpty())
        return QStringLiteral("/");
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace talvo
