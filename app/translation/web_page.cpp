/*
 * Accepts only http or https addresses that have a host and hands them to a replaceable opener.
 * That opener starts as the platform's desktop services and can be swapped out and restored.
 */
#include "translation/web_page.h"

#include <QDesktopServices>

namespace talvo {

namespace {

bool OpenWithPlatform(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

TWebPageOpener &CurrentOpener()
{
    // A function-local static, made on first use, so every call reads and replaces the same
    // opener.
    static TWebPageOpener opener = OpenWithPlatform;
    return opener;
}

} // namespace

bool IsWebPageAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool OpenWebPage(const QString &address)
{
    // In strict mode, characters that tolerant parsing would repair make the URL invalid, so the
    // check below refuses it.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!IsWebPageAddress(url))
        return false;
    return CurrentOpener()(url);
}

TWebPageOpener SetWebPageOpener(TWebPageOpener opener)
{
    TWebPageOpener previous = std::move(CurrentOpener());
    // An empty std::function throws when called, so the platform's opener takes its place.
    CurrentOpener() = opener ? std::move(opener) : TWebPageOpener(OpenWithPlatform);
    return previous;
}

} // namespace talvo
