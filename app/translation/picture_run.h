#pragma once
// The pictures tools' command line: "<folder> <FRA|ENG|ITA|ESP|DEU|NLD>".

#include "catalogue/language.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace talvo {

struct TPictureRun {
    QString folder; // ends with a slash
    Language language;
    // "-fr.png", "-en.png"…: the two-letter language, as the other
    // pictures are named.
    QString suffix;
};

// Switches the catalogue's strings and Qt's own texts to the asked language.
// Empty, after the usage line on the error output, when the arguments are
// not those.
std::optional<TPictureRun> PictureRunFrom(const QStringList &arguments, const char *tool);

} // namespace talvo
