/*
 * Turns remote paths into display paths by a series of token replacements. Each one is made by
 * ReplacePathToken, which tries the start of the path, then the end, then the first inner
 * occurrence. Positions are found in lower-cased copies but cut from the original path, so the
 * untouched parts keep their case.
 */
#include "datamodule/remote_paths.h"

#include "catalogue/fixed_texts.h"

#include <array>

namespace talvo {
namespace {

const QString kRootToken = QStringLiteral("votrecompte");

bool IsSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// The path with the token between two `separator`s replaced at its first
// occurrence; empty when there is none.
QString ReplaceInside(const QString &path, const QString &lowerPath, const QString &lowerToken,
                      const QString &replacement, QChar separator)
{
    // For the path "a/_Share/b", the token "_share" and the separator "/", the match is at 1 and
    // the result is "a/", then the replacement, then "/b".
    const qsizetype at = lowerPath.indexOf(separator + lowerToken + separator);
    if (at < 0) {
        return {};
    }
    // The "+ 1" keeps the leading separator, and the remainder starts at the trailing one.
    return path.left(at + 1) + replacement + path.mid(at + 1 + lowerToken.size());
}

struct DisplayName {
    const char *component;
    QString (*text)(const MessageTexts &);
};

// The order matters: "_iphone/contacts" comes before "_iphone", since replacing "_iphone" first
// would leave the longer entry nothing to match.
const std::array<DisplayName, 8> kDisplayNames = {{
    {"_iphone/contacts",
     [](const MessageTexts &) {
         return QString::fromLatin1(IPhoneFolderName) + u'/' + QString::fromLatin1(ContactsFolderName);
     }},
    {"_iphone", [](const MessageTexts &) { return QString::fromLatin1(IPhoneFolderName); }},
    {"_mac", [](const MessageTexts &) { return QString::fromLatin1(MacFolderName); }},
    {"_share", [](const MessageTexts &texts) { return texts.strsPartage; }},
    {"0spec__documents__box", [](const MessageTexts &texts) { return texts.strsMesDoc; }},
    {"0spec__musiques__box", [](const MessageTexts &texts) { return texts.strsMesMusiques; }},
    {"0spec__photos__box", [](const MessageTexts &texts) { return texts.strsMesPhotos; }},
    {"0spec__videos__box", [](const MessageTexts &texts) { return texts.strsMesVideos; }},
}};

} // namespace

bool IsSharePath(const QString &remotePath)
{
    // Paths of nine characters or fewer are never share paths; "/a/_share", at exactly nine,
    // returns false.
    if (remotePath.size() <= 9) {
        return false;
    }
    QString path = remotePath.toLower().replace(u'\\', u'/');
    // A leading "//" is cut to a single slash, so that the first component starts at index 1.
    if (path.startsWith(QStringLiteral("//"))) {
        path.remove(0, 1);
    }
    // Searching from index 2 skips the leading separator; for "/votrecompte/_share/x" the slash is
    // found at 12 and the remainder "_share/x" matches.
    const qsizetype slash = path.indexOf(u'/', 2);
    if (slash < 0) {
        return false;
    }
    const QStringView rest = QStringView(path).mid(slash + 1);
    return rest == u"_share" || rest.startsWith(u"_share/");
}

QString ReplacePathToken(const QString &path, const QString &token, const QString &replacement)
{
    // An empty token, or one longer than the path, leaves the path unchanged.
    if (token.isEmpty() || token.size() > path.size()) {
        return path;
    }
    const QString lowerPath = path.toLower();
    const QString lowerToken = token.toLower();
    if (lowerPath.startsWith(lowerToken)) {
        if (path.size() == token.size()) {
            return replacement;
        }
        // A match at the start counts only before a separator, so "_sharex/a" is not matched by
        // "_share".
        if (IsSeparator(path[token.size()])) {
            return replacement + path.mid(token.size());
        }
    }
    if (lowerToken == kRootToken) {
        const QStringView head = QStringView(lowerPath).left(kRootToken.size() + 2);
        // With an empty replacement, "/votrecompte/_share" becomes "/_share": the remainder starts
        // at index 12, the separator after the token.
        if (head == u"/votrecompte/" || head == u"\\votrecompte\\") {
            return replacement + path.mid(kRootToken.size() + 1);
        }
        // The root token is never replaced at the end or inside the path.
        return path;
    }
    // The index before the token is valid here: a path equal in length to a token it ends with
    // also starts with it, and that case already returned.
    if (lowerPath.endsWith(lowerToken) && IsSeparator(path[path.size() - token.size() - 1])) {
        return path.left(path.size() - token.size()) + replacement;
    }
    // Backslash-delimited occurrences are searched for before slash-delimited ones.
    QString result = ReplaceInside(path, lowerPath, lowerToken, replacement, u'\\');
    if (result.isEmpty()) {
        result = ReplaceInside(path, lowerPath, lowerToken, replacement, u'/');
    }
    return result.isEmpty() ? path : result;
}

QString RemoteToDisplayPath(const QString &remotePath, bool dropRoot, const MessageTexts &texts)
{
    QString path = remotePath;
    if (dropRoot) {
        path = ReplacePathToken(path, kRootToken, QString());
        // Collapses a leading double slash left once the root is removed.
        if (path.startsWith(QStringLiteral("//"))) {
            path.remove(0, 1);
        }
    }
    // Each table entry is applied once, in order, so each replaces at most one occurrence.
    for (const DisplayName &name : kDisplayNames) {
        path = ReplacePathToken(path, QString::fromLatin1(name.component), name.text(texts));
    }
    return path;
}

} // namespace talvo
