#include "dialogs/dialog_tables.h"

#include <QFile>

namespace talvo {

namespace {

TranslationTable LoadTable(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return TranslationTable::FromTsv({});
    return TranslationTable::FromTsv(file.readAll());
}

} // namespace

const TranslationTable &ProgressFormTable()
{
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

} // namespace talvo
