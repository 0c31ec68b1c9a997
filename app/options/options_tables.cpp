#include "options/options_tables.h"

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
