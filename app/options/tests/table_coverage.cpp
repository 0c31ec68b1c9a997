/*
 * Lists every problem of a window's table: the table's own problems first, then, for each caption
 * key, a key that is not the window's key and names no child object, and each language whose
 * stored text is missing or empty.
 */
#include "table_coverage.h"

#include "translation/window_translator.h"

#include <QWidget>

namespace talvo::testing_support {

QStringList TableProblems(const QWidget &window, const TranslationTable &table)
{
    QStringList problems = table.Problems();
    for (const QString &key : table.Keys(EntryKind::Captions)) {
        if (key.compare(WindowKey(window), Qt::CaseInsensitive) != 0 && !window.findChild<QObject *>(key))
            problems << QStringLiteral("no control named ") + key;
        const auto texts = table.StoredTexts(EntryKind::Captions, key);
        for (Language language : kAllLanguages) {
            // A key without stored texts counts as missing in every language.
            if (!texts || (*texts)[static_cast<std::size_t>(DispatcherIndex(language) - 1)].isEmpty())
                problems << key + QStringLiteral(" has no text in ") + LanguageCode(language);
        }
    }
    return problems;
}

} // namespace talvo::testing_support
