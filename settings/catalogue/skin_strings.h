#pragma once
// The texts of the skin's own menus and dialogs, as lines "NAME=text".

#include "catalogue/global_messages.h"

#include <QStringList>

namespace talvo {

// The variables strsConstantesDSF1 to strsConstantesDSF73 in number order;
// there is no number 64, so 72 lines.
QStringList SkinResourceStrings(const MessageTexts &texts);

} // namespace talvo
