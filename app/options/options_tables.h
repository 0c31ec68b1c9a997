#pragma once
// The translation tables of the settings dialog and the add-account dialog.

#include "catalogue/translation_table.h"

namespace talvo {

const TranslationTable &AddUserTable();
const TranslationTable &OptionsTable();

} // namespace talvo
