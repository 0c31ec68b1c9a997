#pragma once
// Opens a web page in the user's browser, from the user-interface thread.
// Only http and https addresses are opened: a link's address comes from a
// translation table or a setting, and anything else (a local file, a
// script, another program's scheme) could start more than a browser. A
// refused or failed link is silent, as every link of the program is.

#include <QUrl>

#include <functional>

namespace talvo {

// How a page is handed to the platform; tests put an observer in its place.
using TWebPageOpener = std::function<bool(const QUrl &url)>;

// Whether `url` is one the program may open.
bool IsWebPageAddress(const QUrl &url);

// True when the address was handed to the platform and it accepted it.
bool OpenWebPage(const QString &address);

// Replaces the opener and gives back the previous one; an empty opener
// brings the platform's back.
TWebPageOpener SetWebPageOpener(TWebPageOpener opener);

} // namespace talvo
