#pragma once
// The keys of the list's and tree's pictures: the thirteen fixed pictures
// first, then upper-case file extensions (".PDF") appended the first time
// they are asked for. A key's index is its picture's index in every image
// list that follows the keys.

#include <QString>
#include <QStringList>

#include <functional>

namespace talvo {

enum TIconIndex : int {
    iconDossier = 0,
    iconDossierUp = 1,
    iconShare = 2,
    iconDocs = 3,
    iconMusic = 4,
    iconPhotos = 5,
    iconVideos = 6,
    iconMyTask = 7,
    iconAnyTask = 8,
    iconDisk = 9,
    iconMac = 10,
    iconContacts = 11,
    iconIPhone = 12,
};

class TIconKeys {
public:
    // Called with a new extension key before it is appended; the image lists
    // add its picture there. Throwing refuses the key.
    using TNewKeyHook = std::function<void(const QString &key)>;

    TIconKeys();

    void SetNewKeyHook(TNewKeyHook hook) { newKey_ = std::move(hook); }
    // The index of the key (letter case ignored), appending it when new; -1
    // when its picture cannot be added.
    int GetIconIndex(const QString &key);
    const QStringList &Keys() const { return keys_; }

private:
    QStringList keys_;
    TNewKeyHook newKey_;
};

// ".PDF" for "rapport.pdf"; the empty key "" for a name without extension.
QString ExtensionKey(const QString &fileName);

} // namespace talvo
