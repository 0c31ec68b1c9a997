/*
 * Loads each dialog's translation table from the resources once, on first use; later calls return
 * that same static table.
 */
#include "options/options_tables.h"

#include "translation/window_tables.h"

namespace talvo {

const TranslationTable &AddUserTable()
{
    static const TranslationTable table = LoadTable(QStringLiteral(":/options/add_user.tsv"));
    return table;
}

const TranslationTable &OptionsTable()
{
    static const TranslationTable table = LoadTable(QStringLiteral(":/options/options.tsv"));
    return table;
}

} // namespace talvo
