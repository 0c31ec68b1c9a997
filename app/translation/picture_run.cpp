/*
 * Reads a pictures tool's arguments, switches both the catalogue and Qt's texts to the language
 * asked for, and returns the folder and file suffix.
 */
#include "translation/picture_run.h"

#include "translation/qt_texts.h"

#include "catalogue/global_messages.h"

#include <QTextStream>

namespace talvo {

std::optional<TPictureRun> PictureRunFrom(const QStringList &arguments, const char *tool)
{
    // Any argument count but three (program, folder, code) gives no language.
    const std::optional<Language> language = arguments.size() == 3 ? LanguageFromCode(arguments[2]) : std::nullopt;
    if (!language) {
        QTextStream(stderr) << "usage: " << tool << " <folder> <FRA|ENG|ITA|ESP|DEU|NLD>\n";
        return std::nullopt;
    }
    UpdateStrings(*language);
    FollowQtTexts(*language);
    // A folder "out" becomes "out/"; for English the suffix is "-en.png".
    return TPictureRun{arguments[1] + u'/', *language,
                       u'-' + TwoLetterCode(*language) + QStringLiteral(".png")};
}

} // namespace talvo
