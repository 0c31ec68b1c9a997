#pragma once
// The per-user store that stands for the Windows registry key
// HKEY_CURRENT_USER\Software\talvo Backup: an INI file
// $XDG_CONFIG_HOME/talvo Backup/registry.ini whose section General holds
// the values under their exact names. It holds sealed passwords, so the
// folder is private (0700) and the file is the owner's alone (0600).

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
    // Empty when the key or the value is missing; raises ERegistryValue for a
    // value that is not a string.
    std::optional<QString> Read(const QString &name) const;
    // Creates the key when missing; false when it cannot be written.
    bool Write(const QString &name, const QString &value) const;

private:
    bool CreatePrivateFile() const;

    QString iniPath_;
};

} // namespace talvo
