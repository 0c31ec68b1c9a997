/*
 * Keeps the copied message texts and publishes them as shared snapshots. Each key in
 * copied_message_keys.def becomes a name paired with a MessageTexts member. CopyMessages fills
 * those members from a table, FindCopiedMessage looks one up by name, and CopiedMessageKeys lists
 * them. UpdateStrings publishes a fresh copy into the process-wide store.
 */
#include "catalogue/global_messages.h"

#include "catalogue/catalogue_tables.h"

#include <array>

namespace talvo {
namespace {

struct CopiedKey {
    const char *name;
    QString MessageTexts::*text;
};

// Each line of the .def file expands to one entry holding the key's spelling and its member
// pointer, so this table and the struct's members come from the same list.
constexpr std::array kCopiedKeys = {
#define TALVO_COPIED_MESSAGE(key) CopiedKey{#key, &MessageTexts::key},
#include "catalogue/copied_message_keys.def"
#undef TALVO_COPIED_MESSAGE
};

} // namespace

QStringList CopiedMessageKeys()
{
    QStringList keys;
    keys.reserve(static_cast<qsizetype>(kCopiedKeys.size()));
    for (const CopiedKey &key : kCopiedKeys) {
        keys += QString::fromLatin1(key.name);
    }
    return keys;
}

const QString *FindCopiedMessage(const MessageTexts &texts, QStringView key)
{
    for (const CopiedKey &copied : kCopiedKeys) {
        // The search is linear and case-exact. The returned pointer points into texts and lives
        // only as long as it does.
        if (key == QLatin1String(copied.name)) {
            return &(texts.*copied.text);
        }
    }
    return nullptr;
}

MessageTexts CopyMessages(const TranslationTable &table, Language language)
{
    MessageTexts texts;
    for (const CopiedKey &key : kCopiedKeys) {
        texts.*key.text = table.Message(QString::fromLatin1(key.name), language);
    }
    return texts;
}

MessageStore::MessageStore() : current_(std::make_shared<const MessageTexts>()) {}

std::shared_ptr<const MessageTexts> MessageStore::Snapshot() const
{
    const std::lock_guard lock(mutex_);
    return current_;
}

void MessageStore::Publish(MessageTexts texts)
{
    // The snapshot is built before the lock is taken, so the lock covers only the pointer swap.
    // Readers holding the old snapshot keep it alive.
    auto next = std::make_shared<const MessageTexts>(std::move(texts));
    const std::lock_guard lock(mutex_);
    current_ = std::move(next);
}

MessageStore &GlobalMessageStore()
{
    static MessageStore store;
    return store;
}

void UpdateStrings(Language language)
{
    GlobalMessageStore().Publish(CopyMessages(MainTable(), language));
}

} // namespace talvo
