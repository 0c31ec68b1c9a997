#pragma once
// One window's translation table: entries of a kind and a key, each with one
// text per language.
//
// Stored form (UTF-8, one entry per line, so that a change shows as one line
// in a diff): a header line "kind<TAB>key<TAB>FRA<TAB>ENG<TAB>ITA<TAB>ESP<TAB>DEU<TAB>NLD",
// then lines of the same eight tab-separated columns. Inside a text "\n" is a
// line break, "\t" a tab and "\\" a backslash. An empty column is an absent
// text.

#include "catalogue/entry_kind.h"
#include "catalogue/language.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace talvo {

class TranslationTable {
public:
    using Texts = std::array<QString, kLanguageCount>;

    // Lines that cannot be read are left out and described in Problems().
    static TranslationTable FromTsv(const QByteArray &utf8);

    // The key is compared without regard to letter case. The text of
    // `language`, else the French one, else empty; an unknown key gives an
    // empty text.
    QString Text(EntryKind kind, const QString &key, Language language) const;
    QString Message(const QString &key, Language language) const
    {
        return Text(EntryKind::Strings, key, language);
    }

    // The stored texts as they are, without fall-back.
    std::optional<Texts> StoredTexts(EntryKind kind, const QString &key) const;
    // Keys as written in the table, in table order.
    QStringList Keys(EntryKind kind) const;

    const QStringList &Problems() const { return problems_; }

private:
    struct Entry {
        EntryKind kind;
        QString key;
        Texts texts;
    };

    void ReadLine(const QString &line, int lineNumber);
    const Entry *Find(EntryKind kind, const QString &key) const;
    static QString IndexKey(EntryKind kind, const QString &key);

    std::vector<Entry> entries_;
    // Kind and case-folded key to the entry's position.
    QHash<QString, std::size_t> index_;
    QStringList problems_;
};

} // namespace talvo
