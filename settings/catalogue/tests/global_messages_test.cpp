/*
 * Checks the global message snapshots. UpdateStrings must follow the language, with French where a
 * text is missing. Each copied variable must equal the table's lookup. A store must keep old
 * snapshots whole, a reading thread must never see two languages mixed, and the skin lines must
 * keep untranslated names.
 */
#include "catalogue/catalogue_tables.h"
#include "catalogue/global_messages.h"
#include "catalogue/skin_strings.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace talvo {
namespace {

struct GlobalCase {
    Language language;
    const char *strsMyBackup; // UTF-8
    const char *strsBadKey;
};

TEST(GlobalMessages, FollowTheLanguage)
{
    // The Italian strsBadKey and every Dutch text come from the French fall-back. The expected
    // texts are UTF-8, so accented letters compare correctly.
    const GlobalCase cases[] = {
        {Language::Francais, "Ma Sauvegarde", "Mauvaise clée"},
        {Language::Anglais, "My Backup", "Wrong Key"},
        {Language::Italien, "Il mio backup", "Mauvaise clée"},
        {Language::Espagnol, "Mi copia de seguridad", "Clave incorrecta"},
        {Language::Allemand, "Meine Sicherung", "Falscher Schlüssel"},
        {Language::Hollandais, "Ma Sauvegarde", "Mauvaise clée"},
    };
    for (const GlobalCase &c : cases) {
        SCOPED_TRACE(LanguageCode(c.language).toStdString());
        // UpdateStrings changes the process-wide store, so after this loop Dutch stays published.
        UpdateStrings(c.language);
        const auto texts = Messages();
        EXPECT_EQ(texts->strsMyBackup, QString::fromUtf8(c.strsMyBackup));
        EXPECT_EQ(texts->strsBadKey, QString::fromUtf8(c.strsBadKey));
    }
}

TEST(GlobalMessages, EveryVariableHoldsItsKeysText)
{
    for (const Language language : kAllLanguages) {
        const MessageTexts texts = CopyMessages(MainTable(), language);
        for (const QString &key : CopiedMessageKeys()) {
            const QString *text = FindCopiedMessage(texts, key);
            ASSERT_NE(text, nullptr) << key.toStdString();
            EXPECT_EQ(*text, MainTable().Message(key, language)) << key.toStdString();
            // Every copied key must have non-empty text in every language, the French fall-back
            // included.
            EXPECT_FALSE(text->isEmpty()) << key.toStdString();
        }
    }
    // strsIgnoreTmp is a direct key, not a copied one, and strsmybackup differs from a copied key
    // only in letter case; both must give nullptr.
    EXPECT_EQ(FindCopiedMessage(MessageTexts{}, u"strsIgnoreTmp"), nullptr);
    EXPECT_EQ(FindCopiedMessage(MessageTexts{}, u"strsmybackup"), nullptr);
}

TEST(GlobalMessages, StoreStartsEmptyAndKeepsOldSnapshotsWhole)
{
    MessageStore store;
    EXPECT_TRUE(store.Snapshot()->strsMyBackup.isEmpty());

    store.Publish(CopyMessages(MainTable(), Language::Francais));
    // This snapshot is held across the next Publish: the store replaces its pointer, but the old
    // snapshot stays valid and still French.
    const auto french = store.Snapshot();
    store.Publish(CopyMessages(MainTable(), Language::Anglais));

    EXPECT_EQ(french->strsMyBackup, QStringLiteral("Ma Sauvegarde"));
    EXPECT_EQ(store.Snapshot()->strsMyBackup, QStringLiteral("My Backup"));
}

// A worker reads texts while the window switches the language: every
// snapshot read is wholly in one language.
TEST(GlobalMessages, SwitchingWhileAnotherThreadReads)
{
    const MessageTexts french = CopyMessages(MainTable(), Language::Francais);
    const MessageTexts german = CopyMessages(MainTable(), Language::Allemand);
    UpdateStrings(Language::Francais);

    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    // The reader thread alone writes mixed, and it is read only after join, which orders the
    // accesses.
    int mixed = 0;
    std::thread reader([&] {
        while (!done.load()) {
            const auto texts = Messages();
            // One text decides the snapshot's language and a second must match that language, so a
            // snapshot holding texts of both languages would count as mixed.
            const bool isFrench = texts->strsMyBackup == french.strsMyBackup;
            const QString &expected = isFrench ? french.strsXMLMalForme : german.strsXMLMalForme;
            mixed += texts->strsXMLMalForme == expected ? 0 : 1;
            ++reads;
        }
    });
    // Waits for the first read so that the switching overlaps with reading.
    while (reads.load() == 0) {
        std::this_thread::yield();
    }
    // The last pass, i = 1999, is odd and publishes French, which the final check expects.
    for (int i = 0; i < 2000; ++i) {
        UpdateStrings(i % 2 == 0 ? Language::Allemand : Language::Francais);
    }
    done.store(true);
    reader.join();

    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(Messages()->strsMyBackup, french.strsMyBackup);
}

TEST(SkinStrings, SeventyTwoLinesInNumberOrder)
{
    const QStringList french = SkinResourceStrings(CopyMessages(MainTable(), Language::Francais));
    ASSERT_EQ(french.size(), 72);
    EXPECT_EQ(french.front(), QString::fromUtf8("MI_MINCAPTION=&Réduire"));

    const QStringList english = SkinResourceStrings(CopyMessages(MainTable(), Language::Anglais));
    ASSERT_EQ(english.size(), 72);
    for (qsizetype i = 0; i < french.size(); ++i) {
        // The names before "=" belong to the skin and are never translated.
        const QString name = french[i].section(u'=', 0, 0);
        EXPECT_FALSE(name.isEmpty());
        // Each English line must start with the same name and "=", so both lists keep the same
        // order of names.
        EXPECT_TRUE(english[i].startsWith(name + u'=')) << english[i].toStdString();
    }
}

} // namespace
} // namespace talvo
