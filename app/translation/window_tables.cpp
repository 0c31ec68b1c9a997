/*
 * Loads each window's table once from the compiled-in resources and keeps it for the program's
 * life. The main window's list puts its own table before the catalogue's.
 */
#include "translation/window_tables.h"

#include "catalogue/catalogue_tables.h"

#include <QFile>

namespace talvo {

TranslationTable LoadTable(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return TranslationTable::FromTsv({});
    return TranslationTable::FromTsv(file.readAll());
}

const TranslationTable &MainWindowTable()
{
    // Loaded on the first call only; later calls return the same table.
    static const TranslationTable table = LoadTable(QStringLiteral(":/windows/main_window.tsv"));
    return table;
}

const TranslationTable &PasswordFormTable()
{
    static const TranslationTable table = LoadTable(QStringLiteral(":/windows/password_form.tsv"));
    return table;
}

QString UnsupportedCharacterText(Language language)
{
    return PasswordFormTable().Message(QStringLiteral("strsCaractereNonPrisEnCharge"), language);
}

TableList MainWindowTables()
{
    return {&MainWindowTable(), &MainTable()};
}

} // namespace talvo
