/*
 * Judges whether opened text could have been typed by looking for any character in Qt's
 * Other_Control category.
 */
#include "secrets/typed_text.h"

#include <algorithm>

namespace talvo {

bool CouldHaveBeenTyped(const QString &text)
{
    return std::none_of(text.begin(), text.end(),
                        [](QChar ch) { return ch.category() == QChar::Other_Control; });
}

} // namespace talvo
