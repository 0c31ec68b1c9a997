#pragma once
// The per-user store that stands for the Windows registry key
// HKEY_CURRENT_USER\Software\talvo Backup: an INI file
// $XDG_CONFIG_HOME/talvo Backup/registry.ini whose section General holds
// the values under their exact names ("Secrets/X" is X in the section
// Secrets). Every value is one string, written as ini_value_text.h says. It
// holds sealed passwords, so the folder is private (0700) and the file is
// the owner's alone (0600).

#include <QString>

#include <optional>
#include <stdexcept>

namespace talvo {

// A value that exists but is not a string.
class ERegistryValue : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RegistryStore {
public:
    explicit RegistryStore(QString iniPath);

    // $XDG_CONFIG_HOME (default ~/.config) + "/talvo Backup/registry.ini".
    static QString DefaultPath();

    // The key "opens" when the file exists.
    bool KeyExists() const;
    bool Contains(const QString &name) const;
    // Empty when the key or the value is missing (or the file cannot be
    // read); raises ERegistryValue for a value that is not a string.
    std::optional<QString> Read(const QString &name) const;
    // A setting with a built-in value: empty when missing, and also, said in
    // the log, when it is not a string, so that the caller keeps its own.
    std::optional<QString> ReadSetting(const QString &name) const;
    // Creates the key when missing; false when it cannot be written, or when
    // the file exists but cannot be read (it is then left as it is). The
    // file's other lines keep their bytes.
    bool Write(const QString &name, const QString &value) const;

private:
    bool CreatePrivateFolder() const;

    QString iniPath_;
};

} // namespace talvo
