#pragma once
// A local folder of a restore: a root that is ours (the destination the user
// chose) and, below it, the folders named after remote folders. Those names
// keep their remote form here; the local path shows the service's folders
// ("_share", "_iphone", ...) under their display names, as the user sees them,
// and every component goes through the joining function.

#include "catalogue/global_messages.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace talvo {

class TLocalFolder {
public:
    explicit TLocalFolder(QString root) : root_(std::move(root)) {}

    TLocalFolder Child(const QString &name) const;
    // Nothing when a component is refused (not a safe name, or a link).
    std::optional<QString> Path(const MessageTexts &texts) const;

private:
    QString root_;
    QStringList names_;
};

} // namespace talvo
