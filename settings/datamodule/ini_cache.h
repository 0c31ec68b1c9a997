#pragma once
// The account-state cache "data.tvd" beside the program: an INI file with
// one section named after the explorer, whose values stand in for the
// account's state when it cannot be downloaded. Saved through a temporary
// file renamed over the old one (QSettings' atomic save).

#include <QString>

namespace talvo {

class IniCache {
public:
    // The folder of the files kept beside the program.
    explicit IniCache(const QString &besideProgramFolder);

    // Written at once; any failure is ignored.
    void WriteIniCache(const QString &key, const QString &value) const;
    // Empty when the file or the key is missing.
    QString ReadIniCache(const QString &key) const;

private:
    QString fileName_;
};

} // namespace talvo
