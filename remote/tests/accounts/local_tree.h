#pragma once
// What a local folder holds, read without following links.

#include <QString>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>

namespace talvo::testing_support {

enum class TEntryKind { File, Folder, Other };

struct TTreeEntry {
    TEntryKind kind = TEntryKind::Other;
    std::int64_t size = 0;
    std::int64_t mtime = 0; // Unix seconds
};

// Every entry below the folder, keyed by its '/'-separated path relative to it.
std::map<QString, TTreeEntry> ReadTree(const std::filesystem::path &folder);

// The entry at a relative '/'-separated path, if any.
std::optional<TTreeEntry> EntryAt(const std::filesystem::path &folder, const QString &relative);

// Lower-case hexadecimal SHA-256 of a file's content; empty when unreadable.
QString FileSha256(const std::filesystem::path &file);

std::filesystem::path Below(const std::filesystem::path &folder, const QString &relative);

} // namespace talvo::testing_support
