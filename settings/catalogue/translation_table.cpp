/*
 * Parses the tab-separated catalogue into a vector of entries plus a hash from kind and
 * case-folded key to the position in that vector. FromTsv checks the header, then passes each
 * non-blank line to ReadLine. ReadLine appends an entry or records one problem for the line.
 * Lookups build the same index key and, in Text, fall back to the French column when the asked
 * language is empty.
 */
#include "catalogue/translation_table.h"

namespace talvo {
namespace {

// The kind and key columns plus one column per language; it must agree with the eight columns
// named in kHeader.
constexpr int kColumnCount = 2 + kLanguageCount;
constexpr QLatin1String kHeader("kind\tkey\tFRA\tENG\tITA\tESP\tDEU\tNLD");

// Undoes the escapes of the stored form; nullopt for an unknown escape, so
// that a typing slip in the data shows up instead of being shown to users.
std::optional<QString> Unescape(const QString &stored)
{
    // Trace: the stored "A\\nB" (backslash, n) copies A, sees the backslash, steps to 'n' and
    // appends a line break, then copies B. Any letter other than n, t or a backslash yields
    // nullopt.
    QString text;
    text.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored[i] != u'\\') {
            text += stored[i];
            continue;
        }
        // A backslash as the last character has nothing to escape, so it counts as unknown. This
        // gives the "escape cut short" problem.
        if (++i == stored.size()) {
            return std::nullopt;
        }
        switch (stored[i].unicode()) {
        case u'n':
            text += u'\n';
            break;
        case u't':
            text += u'\t';
            break;
        case u'\\':
            text += u'\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return text;
}

} // namespace

TranslationTable TranslationTable::FromTsv(const QByteArray &utf8)
{
    TranslationTable table;
    // Splitting on '\n' alone leaves a '\r' on Windows lines; trimmed() removes it from the
    // header, and the loop below chops it from data lines.
    const QStringList lines = QString::fromUtf8(utf8).split(u'\n');
    if (lines.isEmpty() || lines.front().trimmed() != kHeader) {
        table.problems_ += QStringLiteral("line 1: the header is not \"%1\"").arg(kHeader);
        return table;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (!line.isEmpty()) {
            // Line numbers are 1-based and count blank lines too, so reported numbers match the
            // file as an editor shows it.
            table.ReadLine(line, static_cast<int>(i + 1));
        }
    }
    return table;
}

void TranslationTable::ReadLine(const QString &line, int lineNumber)
{
    const QString where = QStringLiteral("line %1: ").arg(lineNumber);
    const QStringList columns = line.split(u'\t');
    if (columns.size() != kColumnCount) {
        problems_ += where + QStringLiteral("%1 columns instead of %2").arg(columns.size()).arg(kColumnCount);
        return;
    }
    const std::optional<EntryKind> kind = EntryKindFromName(columns[0]);
    if (!kind) {
        problems_ += where + QStringLiteral("unknown kind \"%1\"").arg(columns[0]);
        return;
    }
    // Texts start empty and are filled column by column; nothing is stored unless every check
    // below passes.
    Entry entry{*kind, columns[1], {}};
    if (entry.key.isEmpty()) {
        problems_ += where + QStringLiteral("empty key");
        return;
    }
    for (int language = 0; language < kLanguageCount; ++language) {
        // Language columns start at index 2, but the problem message reports them 1-based, as 3 +
        // language.
        const std::optional<QString> text = Unescape(columns[2 + language]);
        if (!text) {
            problems_ += where + QStringLiteral("unknown escape in column %1").arg(3 + language);
            return;
        }
        entry.texts[static_cast<std::size_t>(language)] = *text;
    }
    const QString indexKey = IndexKey(entry.kind, entry.key);
    // Checked after unescaping and on the case-folded key, so the first of two keys that differ
    // only in case stays and the later line is reported.
    if (index_.contains(indexKey)) {
        problems_ += where + QStringLiteral("key \"%1\" is already in the table").arg(entry.key);
        return;
    }
    // The position is taken before push_back, so it is the index the new entry will occupy.
    index_.insert(indexKey, entries_.size());
    entries_.push_back(std::move(entry));
}

QString TranslationTable::IndexKey(EntryKind kind, const QString &key)
{
    // The tab between kind name and key cannot clash with a key's own text, since keys come from
    // tab-split columns. "strPINDlgMessage" and "STRPINDLGMESSAGE" give the same result.
    return EntryKindName(kind) + u'\t' + key.toCaseFolded();
}

const TranslationTable::Entry *TranslationTable::Find(EntryKind kind, const QString &key) const
{
    const auto found = index_.constFind(IndexKey(kind, key));
    return found == index_.cend() ? nullptr : &entries_[*found];
}

QString TranslationTable::Text(EntryKind kind, const QString &key, Language language) const
{
    const Entry *entry = Find(kind, key);
    if (entry == nullptr) {
        return {};
    }
    // texts[0] is the FRA column, the first language in the header, and it serves as the fall-back
    // below; an empty French text therefore gives an empty result.
    const QString &text = entry->texts[static_cast<std::size_t>(DispatcherIndex(language) - 1)];
    return text.isEmpty() ? entry->texts[0] : text;
}

std::optional<TranslationTable::Texts> TranslationTable::StoredTexts(EntryKind kind, const QString &key) const
{
    const Entry *entry = Find(kind, key);
    // Returns a copy of all six stored texts, empty ones included, with no French fall-back
    // applied.
    return entry == nullptr ? std::nullopt : std::optional<Texts>(entry->texts);
}

QStringList TranslationTable::Keys(EntryKind kind) const
{
    QStringList keys;
    // A linear scan of entries_ in file order, returning each key as it was written.
    for (const Entry &entry : entries_) {
        if (entry.kind == kind) {
            keys += entry.key;
        }
    }
    return keys;
}

} // namespace talvo
