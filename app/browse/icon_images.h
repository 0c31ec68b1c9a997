#pragma once
// The pictures behind the icon keys, one icon (16 and 32 pixels) per key:
// the thirteen fixed pictures from the icon theme, and for each file
// extension the system's icon of its file type. Where the themes have none,
// a picture drawn here takes its place, so every row and node shows one.
// Needs a running QGuiApplication.

#include "browse/icon_keys.h"

#include <QIcon>

#include <vector>

namespace talvo {

class TIconImages {
public:
    TIconImages();

    // From now on each new extension key of `keys` adds its picture here.
    void Follow(TIconKeys &keys);
    // An empty icon for an index without a picture.
    QIcon Icon(int index) const;
    int Count() const { return int(icons_.size()); }

private:
    std::vector<QIcon> icons_;
};

// The system's icon of a file type, from the extension key (".PDF"); the
// generic file icon when the type has none, and a drawn page when the
// themes have neither.
QIcon GetExtensionIcon(const QString &extensionKey);

// Names the theme searched when the desktop's own has no icon of a name: a
// bare desktop's default theme holds hardly any of the pictures used here.
void NameFallbackIconTheme();

} // namespace talvo
