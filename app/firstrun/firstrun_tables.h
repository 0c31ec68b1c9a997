#pragma once
// The translation tables of the first-run wizard and the sign-up form.

#include "catalogue/translation_table.h"

namespace talvo {

const TranslationTable &FirstRunTable();
const TranslationTable &SignUpTable();

} // namespace talvo
