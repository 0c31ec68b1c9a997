#pragma once
// The job dialogs' own translation tables, compiled into the program.

#include "catalogue/translation_table.h"

namespace talvo {

const TranslationTable &ProgressFormTable();
const TranslationTable &ConfSupprFormTable();
// Stays in French: the wrong-PIN dialog does not follow the language switch.
const TranslationTable &ErreurPinDlgTable();
const TranslationTable &NewPinFormTable();
const TranslationTable &EnCoursFormTable();
const TranslationTable &LogFormTable();
const TranslationTable &AProposFormTable();
const TranslationTable &FilterDatesFormTable();

} // namespace talvo
