#pragma once
// Qt's own texts (its standard dialogs and buttons, the text fields' menu,
// the folder picker and its messages) in the interface language: Qt's
// translation of that language, from the system's translation folder, and
// Qt's English where there is none.

#include "catalogue/language.h"

#include <QString>

namespace talvo {

// "fr", "en", "it", "es", "de", "nl": the first two letters of each
// language code are the language's two-letter code.
QString TwoLetterCode(Language language);

// Where the system keeps Qt's translations.
QString QtTranslationsFolder();

// Replaces the previous language's Qt texts. Qt's widgets that exist
// retranslate themselves before this returns, so that a window's own
// retranslation, done after, has the last word on its controls.
void FollowQtTexts(Language language, const QString &folder = QtTranslationsFolder());

} // namespace talvo
