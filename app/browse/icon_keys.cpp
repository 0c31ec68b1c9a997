/*
 * Maps picture keys to indices: the thirteen fixed keys in TIconIndex order, then each new
 * extension upper-cased and appended once the hook accepts it.
 */
#include "browse/icon_keys.h"

namespace talvo {

TIconKeys::TIconKeys()
    : keys_{QStringLiteral("DOSSIER"), QStringLiteral("DOSSIERUP"), QStringLiteral("SHARE"),
            QStringLiteral("DOCS"),    QStringLiteral("MUSIC"),     QStringLiteral("PHOTOS"),
            QStringLiteral("VIDEOS"),  QStringLiteral("MYTASK"),    QStringLiteral("ANYTASK"),
            QStringLiteral("DISK"),    QStringLiteral("MAC"),       QStringLiteral("CONTACTS"),
            QStringLiteral("IPHONE")}
{
}

int TIconKeys::GetIconIndex(const QString &key)
{
    const QString upper = key.toUpper();
    const qsizetype known = keys_.indexOf(upper);
    if (known >= 0)
        return int(known);
    // The hook runs before the append, so the followers' lists never get ahead of the keys. If it
    // throws, the key stays unknown, -1 is returned and the next request tries again.
    try {
        if (newKey_)
            newKey_(upper);
    } catch (...) {
        return -1;
    }
    keys_.append(upper);
    return int(keys_.size() - 1);
}

QString ExtensionKey(const QString &fileName)
{
    // From the last dot: "a.tar.gz" gives ".GZ", ".bashrc" gives ".BASHRC".
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    return fileName.mid(dot).toUpper();
}

} // namespace talvo
