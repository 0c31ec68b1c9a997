#pragma once
// Shared pieces of the settings tests: a private folder, a binding context
// with fixed text conventions, and the xmllint checks of saved documents.

#include "bindings/settings_context.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace talvo::test {

// French conventions: 11/12/2026 14:05:00, decimal comma.
TextLocale FrenchLocale();

// The built-in secrets, French conventions and no per-user store.
std::shared_ptr<const SettingsContext> ContextWithoutStore();
// The store's context (SettingsContext::FromStore) with French conventions.
std::shared_ptr<const SettingsContext> ContextWithStore(const QString &iniPath);
// A context whose settings key does not open.
std::shared_ptr<const SettingsContext> ContextWithoutUsableKey();
// The built-in settings key constant opened with another pass phrase: a key
// that opens what the built-in key sealed, to scrambled bytes.
std::shared_ptr<const SettingsContext> ContextWithPassPhrase(const std::string &passPhrase);

QString FixturePath(const QString &name);
QByteArray ReadFile(const QString &path);
void WriteFile(const QString &path, const QByteArray &bytes);
// The permission bits of a file.
unsigned FileMode(const QString &path);

// The canonical form (xmllint --c14n) of a file; raises when xmllint fails.
QByteArray CanonicalXml(const QString &path);
// True when xmllint --noout accepts the file.
bool XmllintAccepts(const QString &path);

// The sealed form of a password as another writer would store it.
QString SealWithBuiltInKey(const QString &value, TKeyHash keyHash);

} // namespace talvo::test
