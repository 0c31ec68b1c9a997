#pragma once
// The translation tables compiled into the program. Each is read once, on
// first use, and never changes afterwards, so any thread may use them.

#include "catalogue/translation_table.h"

namespace talvo {

// The main window's table: the message catalogue of the whole program.
const TranslationTable &MainTable();
// The settings window's table; the add-account dialog uses it too.
const TranslationTable &SettingsWindowTable();
// The data module's table. It follows no language switch: read it in French.
const TranslationTable &DataModuleTable();

} // namespace talvo
