#include "catalogue/catalogue_tables.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace talvo {
namespace {

// Format specifiers in order of appearance: "%s", "%d", "%0:s", "%-8.2f" ...,
// Qt's "%1" and the literal "%%".
QStringList Placeholders(const QString &text)
{
    static const QRegularExpression specifier(
        QStringLiteral(R"(%(?:\d+:)?-?\d*(?:\.\d+)?[dueEfgGnmpsSxX]|%\d+|%%)"));
    QStringList found;
    for (const QRegularExpressionMatch &match : specifier.globalMatch(text)) {
        found += match.captured();
    }
    return found;
}

TEST(Placeholders, SpecifiersAreRecognised)
{
    EXPECT_EQ(Placeholders(QStringLiteral("a %s b %d c %0:s %-8.2f %1 %% 50 %")),
              QStringList({"%s", "%d", "%0:s", "%-8.2f", "%1", "%%"}));
    EXPECT_TRUE(Placeholders(QStringLiteral("no placeholder")).isEmpty());
}

// A translation that drops, adds or reorders a placeholder would crash the
// formatting or show the wrong value, so every text keeps the French ones.
TEST(Placeholders, EveryTranslationKeepsTheFrenchPlaceholders)
{
    const std::pair<const char *, const TranslationTable *> tables[] = {
        {"main", &MainTable()},
        {"settings window", &SettingsWindowTable()},
        {"data module", &DataModuleTable()}};
    int compared = 0;
    for (const auto &[name, table] : tables) {
        for (int k = 0; k < kEntryKindCount; ++k) {
            const auto kind = static_cast<EntryKind>(k);
            for (const QString &key : table->Keys(kind)) {
                const TranslationTable::Texts texts = *table->StoredTexts(kind, key);
                const QStringList french = Placeholders(texts[0]);
                for (std::size_t language = 1; language < texts.size(); ++language) {
                    if (texts[language].isEmpty()) {
                        continue;
                    }
                    ++compared;
                    EXPECT_EQ(Placeholders(texts[language]), french)
                        << name << " " << key.toStdString() << " language " << language + 1;
                }
            }
        }
    }
    EXPECT_GT(compared, 1000);
}

} // namespace
} // namespace talvo
