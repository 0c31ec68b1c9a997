/*
 * Each accessor loads its dialog's translation table from a compiled-in resource on its first call
 * and keeps it in a function-local static. Every later call returns a reference to that same
 * table, which stays valid until the program exits. C++ runs such static initialisation once, even
 * when several threads make the first call at the same moment.
 */
#include "dialogs/dialog_tables.h"

#include "translation/window_tables.h"

namespace talvo {

const TranslationTable &ProgressFormTable()
{
    // Loaded on first use rather than at program start, so a dialog that never opens never reads
    // its file.
    static const TranslationTable table = LoadTable(QStringLiteral(":/dialogs/progress_form.tsv"));
    return table;
}

const TranslationTable &ConfSupprFormTable()
{
    static const TranslationTable table = LoadTable(QStringLiteral(":/dialogs/conf_suppr_form.tsv"));
    return table;
}

const TranslationTable &ErreurPinDlgTable()
{
    static const TranslationTable table = LoadTable(QStringLiteral(":/dialogs/erreur_pin_dlg.tsv"));
    return table;
}

const TranslationTable &NewPinFormTable()
{
    static const TranslationTable table = LoadTable(QStringLiteral(":/dialogs/new_pin_form.tsv"));
    return table;
}

const TranslationTable &EnCoursFormTable()
{
    static const TranslationTable table = LoadTable(QStringLiteral(":/dialogs/en_cours_form.tsv"));
    return table;
}

const TranslationTable &LogFormTable()
{
    static const TranslationTable table = LoadTable(QStringLiteral(":/dialogs/log_form.tsv"));
    return table;
}

const TranslationTable &AProposFormTable()
{
    static const TranslationTable table = LoadTable(QStringLiteral(":/dialogs/apropos_form.tsv"));
    return table;
}

const TranslationTable &FilterDatesFormTable()
{
    static const TranslationTable table = LoadTable(QStringLiteral(":/dialogs/filter_dates_form.tsv"));
    return table;
}

} // namespace talvo
