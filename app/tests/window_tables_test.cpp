// The windows' own translation tables: they load whole, and every entry has
// the texts its languages need.
#include "translation/window_tables.h"

#include <QTest>

using namespace talvo;

// Registers the pointer type so that QTest data columns can carry it.
Q_DECLARE_METATYPE(const TranslationTable *)

class WindowTablesTest : public QObject {
    Q_OBJECT
    static void AddTables()
    {
        // Shared by both data functions, so both tests run over the same tables.
        QTest::addColumn<const TranslationTable *>("table");
        QTest::newRow("main window") << &MainWindowTable();
        QTest::newRow("password form") << &PasswordFormTable();
    }

private slots:
    void tables_loadWithoutProblems_data() { AddTables(); }
    void tables_haveEveryWrittenLanguage_data() { AddTables(); }

    void tables_loadWithoutProblems()
    {
        QFETCH(const TranslationTable *, table);
        // On failure, prints the load problems one per line.
        QVERIFY2(table->Problems().isEmpty(), qPrintable(table->Problems().join(u'\n')));
        // A table without captions counts as not loaded.
        QVERIFY(!table->Keys(EntryKind::Captions).isEmpty());
    }

    // Dutch is left to the French fall-back, as in the message catalogue.
    void tables_haveEveryWrittenLanguage()
    {
        QFETCH(const TranslationTable *, table);
        // All four entry kinds are checked, each over every key it lists.
        for (EntryKind kind : {EntryKind::Captions, EntryKind::Hints, EntryKind::OtherStrings, EntryKind::Strings}) {
            for (const QString &key : table->Keys(kind)) {
                const auto texts = table->StoredTexts(kind, key);
                // Every listed key must have stored texts.
                QVERIFY(texts);
                for (Language language : {Language::Francais, Language::Anglais, Language::Italien,
                                          Language::Espagnol, Language::Allemand}) {
                    // DispatcherIndex minus one gives the language's place among the stored texts;
                    // a failure names the key and the language code.
                    QVERIFY2(!(*texts)[DispatcherIndex(language) - 1].isEmpty(),
                             qPrintable(key + u' ' + LanguageCode(language)));
                }
            }
        }
    }
};

// Runs without a GUI.
QTEST_GUILESS_MAIN(WindowTablesTest)
#include "window_tables_test.moc"
