/*
 * Decides whether a remote path accepts dropped files, and builds a drop's target path with the
 * special folders' display names turned back into their remote names.
 */
#include "disk/upload_target.h"

#include <optional>

namespace talvo {

namespace {

// What follows the first "/", or nothing when there is none.
std::optional<QString> AfterFirstSlash(const QString &text)
{
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0)
        return std::nullopt;
    return text.mid(slash + 1);
}

QString ReplaceFirst(QString text, const QString &from, const QString &to)
{
    // An empty `from` is treated as not found, so the text comes back unchanged.
    const qsizetype at = from.isEmpty() ? -1 : text.indexOf(from);
    if (at >= 0)
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

bool IsUploadTarget(const QString &path)
{
    if (path.contains(QStringLiteral("_share")))
        return true;
    // mid(1) skips the leading slash and AfterFirstSlash skips the account folder: for
    // "/acct/_x/a/b" belowRoot is "_x/a/b", and belowReserved is "a/b", whose slash makes the path
    // a target.
    const std::optional<QString> belowRoot = AfterFirstSlash(path.mid(1));
    if (!belowRoot || belowRoot->isEmpty())
        return false;
    if (!belowRoot->startsWith(u'_'))
        return true;
    const std::optional<QString> belowReserved = AfterFirstSlash(*belowRoot);
    return belowReserved && belowReserved->contains(u'/');
}

QString DropTargetBelowRoot(const QString &shownPath, const QString &rowName, const TDisplayNames &names)
{
    QString target = shownPath;
    // The root gets no extra separator, so a row "docs" under "/" gives "/docs" rather than
    // "//docs".
    if (shownPath != QStringLiteral("/"))
        target += u'/';
    target += rowName;
    for (const auto &[display, remote] : names)
        target = ReplaceFirst(target, display, remote);
    return target;
}

} // namespace talvo
