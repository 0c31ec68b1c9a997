/*
 * Loads the account windows' two translation tables from compiled-in resources, each once, on its
 * first use.
 */
#include "account/account_tables.h"

#include "translation/window_tables.h"

namespace talvo {

const TranslationTable &InfosCompteTable()
{
    static const TranslationTable table = LoadTable(QStringLiteral(":/account/infos_compte.tsv"));
    return table;
}

const TranslationTable &DateExpirationTable()
{
    static const TranslationTable table = LoadTable(QStringLiteral(":/account/date_expiration.tsv"));
    return table;
}

} // namespace talvo
