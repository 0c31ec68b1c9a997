#pragma once
// Each window's own translation table, compiled into the program. The main
// window reads its controls' texts from its own table and then from the
// message catalogue's table (which holds the list's column captions, the
// USB item and the dialog captions).

#include "catalogue/translation_table.h"

#include <vector>

namespace talvo {

using TableList = std::vector<const TranslationTable *>;

// A window's table from its compiled-in resource; empty when it is missing.
TranslationTable LoadTable(const QString &resource);

const TranslationTable &MainWindowTable();
const TranslationTable &PasswordFormTable();

// The refusal of a password or PIN that cannot be kept: it holds a character
// outside Windows-1252. The password form's text, shown by every window that
// keeps a secret.
QString UnsupportedCharacterText(Language language);

// The tables of the main window, in the order they are searched.
TableList MainWindowTables();

} // namespace talvo
