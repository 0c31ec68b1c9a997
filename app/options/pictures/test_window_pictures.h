#pragma once
// Pictures of the windows around a connection test: the waiting window, the
// log window holding the lines of a real failed test (a loopback port where
// nothing listens), and the about box.

#include "catalogue/language.h"
#include "config/config_document.h"

#include <QString>

namespace talvo {

// Saves "<window>-<fr|en|...>.png" into `folder`; false when one failed.
bool SaveTestWindowPictures(const IXMLConfigType &settings, Language language, const QString &folder);

} // namespace talvo
