/*
 * Each table is loaded from its resource file on the first call into a function-local static.
 * Later calls return the same table by reference, and C++ makes that first initialisation happen
 * once even across threads.
 */
#include "firstrun/firstrun_tables.h"

#include "translation/window_tables.h"

namespace talvo {

const TranslationTable &FirstRunTable()
{
    static const TranslationTable table = LoadTable(QStringLiteral(":/firstrun/first_run.tsv"));
    return table;
}

const TranslationTable &SignUpTable()
{
    static const TranslationTable table = LoadTable(QStringLiteral(":/firstrun/sign_up.tsv"));
    return table;
}

} // namespace talvo
