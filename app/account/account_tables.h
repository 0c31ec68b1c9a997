#pragma once
// The account-state windows' own translation tables, compiled into the program.

#include "catalogue/translation_table.h"

namespace talvo {

const TranslationTable &InfosCompteTable();
const TranslationTable &DateExpirationTable();

} // namespace talvo
