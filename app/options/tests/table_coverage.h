#pragma once
// Checks that a window's own table fits the window: every caption key names
// a control of it (or the window itself), and every key has a text in each
// language.

#include "catalogue/translation_table.h"

#include <QStringList>

class QWidget;

namespace talvo::testing_support {

// Empty when the table fits; otherwise one line per problem.
QStringList TableProblems(const QWidget &window, const TranslationTable &table);

} // namespace talvo::testing_support
