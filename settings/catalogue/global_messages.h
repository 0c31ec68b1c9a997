#pragma once
// The global message variables: the texts of the 257 copied keys of the main
// table in the active language, under the names of their keys. They are
// copied again on every change of language while other threads read them, so
// each copy is an immutable snapshot that replaces the previous one whole: a
// reader sees either the old language or the new one, never a mix.

#include "catalogue/language.h"
#include "catalogue/translation_table.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

namespace talvo {

struct MessageTexts {
#define TALVO_COPIED_MESSAGE(key) QString key;
#include "catalogue/copied_message_keys.def"
#undef TALVO_COPIED_MESSAGE
};

// The copied keys, in the order of their list.
QStringList CopiedMessageKeys();

// The text of the variable named `key` (exact name); nullptr for a name that
// is not a copied key.
const QString *FindCopiedMessage(const MessageTexts &texts, QStringView key);

// Each copied key looked up in `table` in `language`, with the French fall-back.
MessageTexts CopyMessages(const TranslationTable &table, Language language);

class MessageStore {
public:
    // Holds empty texts until the first Publish.
    MessageStore();

    // Keep the snapshot, or copy a text out of it, for as long as it is used.
    std::shared_ptr<const MessageTexts> Snapshot() const;
    void Publish(MessageTexts texts);

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const MessageTexts> current_;
};

// The process-wide store that every thread reads.
MessageStore &GlobalMessageStore();

// The current global texts: `Messages()->strsBadKey`.
inline std::shared_ptr<const MessageTexts> Messages()
{
    return GlobalMessageStore().Snapshot();
}

// Copies the main table's texts in `language` into the global store; run at
// start once the language is chosen and after every change of language.
void UpdateStrings(Language language);

} // namespace talvo
