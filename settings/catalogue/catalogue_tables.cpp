#include "catalogue/catalogue_tables.h"

#include <QFile>

// The resource lives in a static library: registering it explicitly keeps
// the linker from dropping it. Q_INIT_RESOURCE must be used outside any
// namespace.
static void RegisterCatalogueResource()
{
    Q_INIT_RESOURCE(catalogue);
}

namespace talvo {
namespace {

TranslationTable LoadTable(const QString &fileName)
{
    RegisterCatalogueResource();
    QFile file(QStringLiteral(":/catalogue/tables/") + fileName);
    // Only a broken build fails to open it; the empty text then shows up in
    // the table's problems as a missing header.
    const QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return TranslationTable::FromTsv(data);
}

} // namespace

const TranslationTable &MainTable()
{
    static const TranslationTable table = LoadTable(QStringLiteral("main.tsv"));
    return table;
}

const TranslationTable &SettingsWindowTable()
{
    static const TranslationTable table = LoadTable(QStringLiteral("settings_window.tsv"));
    return table;
}

const TranslationTable &DataModuleTable()
{
    static const TranslationTable table = LoadTable(QStringLiteral("data_module.tsv"));
    return table;
}

} // namespace talvo
