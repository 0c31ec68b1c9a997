/*
 * Gives each remote folder its caption and picture index, with the rule chosen by where it sits:
 * inside the iPhone folder only "contacts" is special, at the root the iPhone, Mac and translated
 * service folders are, and deeper down the four media boxes are. Captions come from the
 * MessageTexts passed in, so each call follows the current language. The tree's functions split
 * the same rules into two steps: TreeNodeCaption chooses the caption from the remote name, and
 * TreeNodeIcon later finds the picture from that caption alone.
 */
#include "browse/folder_naming.h"

#include "browse/icon_keys.h"
#include "catalogue/fixed_texts.h"

#include <array>

namespace talvo {

namespace {

// Name is the exact remote name. Caption points at a member of MessageTexts, so the caption is
// read from whichever texts a call receives.
struct TSpecialFolder {
    const char *Name;
    QString MessageTexts::*Caption;
    int Icon;
};

// The media boxes, below the account root.
constexpr std::array kMediaBoxes{
    TSpecialFolder{"0spec__documents__box", &MessageTexts::strsMesDoc, iconDocs},
    TSpecialFolder{"0spec__musiques__box", &MessageTexts::strsMesMusiques, iconMusic},
    TSpecialFolder{"0spec__photos__box", &MessageTexts::strsMesPhotos, iconPhotos},
    TSpecialFolder{"0spec__videos__box", &MessageTexts::strsMesVideos, iconVideos},
};

// The service's folders with a translated caption, at the account root.
constexpr std::array kTranslatedRootFolders{
    TSpecialFolder{"_share", &MessageTexts::strsPartage, iconShare},
    TSpecialFolder{"_backup", &MessageTexts::strsMyBackup, iconMyTask},
};

// A linear scan with a case-sensitive exact match, so "_Share" is not "_share"; nullptr when no
// entry matches.
const TSpecialFolder *FindFolder(const auto &table, const QString &name)
{
    for (const TSpecialFolder &folder : table)
        if (name == QLatin1String(folder.Name))
            return &folder;
    return nullptr;
}

bool IsIPhoneFolder(const QString &name)
{
    return name.toLower() == QLatin1String("_iphone");
}

// The iPhone name is matched in any letter case, the others only exactly. A root folder matching
// none keeps its own name with the iconAnyTask picture.
TFolderLook RootRowLook(const QString &name, const MessageTexts &texts)
{
    if (IsIPhoneFolder(name))
        return {QString::fromLatin1(IPhoneFolderName), iconIPhone};
    if (name == QLatin1String("_mac"))
        return {QString::fromLatin1(MacFolderName), iconMac};
    if (const TSpecialFolder *folder = FindFolder(kTranslatedRootFolders, name))
        return {texts.*folder->Caption, folder->Icon};
    return {name, iconAnyTask};
}

TFolderLook DeeperRowLook(const QString &name, const MessageTexts &texts)
{
    if (const TSpecialFolder *box = FindFolder(kMediaBoxes, name))
        return {texts.*box->Caption, box->Icon};
    return {name, iconDossier};
}

} // namespace

// The iPhone check comes first and ignores letter case on both sides, so a listing of "/IPHONE" or
// "/iphone" both reach it. Only a "contacts" sub-folder gets a special look there; every other
// sub-folder is a plain folder.
TFolderLook FolderRowLook(const QString &shownPath, const QString &name, const MessageTexts &texts)
{
    const QString iPhonePath = QLatin1Char('/') + QString::fromLatin1(IPhoneFolderName);
    if (shownPath.toLower() == iPhonePath.toLower()) {
        if (name.toLower() == QLatin1String("contacts"))
            return {QString::fromLatin1(ContactsFolderName), iconContacts};
        return {name, iconDossier};
    }
    if (shownPath == QLatin1String("/"))
        return RootRowLook(name, texts);
    return DeeperRowLook(name, texts);
}

QString TreeNodeCaption(const QString &name, bool firstListing, const MessageTexts &texts)
{
    if (firstListing)
        return RootRowLook(name, texts).Caption;
    // The tree does not know a node's depth when it adds it, so every name of
    // the service's folders is recognised at any depth.
    const TFolderLook root = RootRowLook(name, texts);
    // RootRowLook gives iconAnyTask only to a name it does not recognise, and no table entry uses
    // that picture. So any other icon means a root name matched, and the media boxes are tried
    // only when it did not.
    if (root.Icon != iconAnyTask)
        return root.Caption;
    return DeeperRowLook(name, texts).Caption;
}

// Works from captions already translated, not remote names, so `caption` and `parentCaption` must
// come from the same texts as `texts`. A translated caption that equals another folder's own name
// gets that folder's picture.
int TreeNodeIcon(const QString &caption, const QString &parentCaption, bool childOfRoot,
                 const MessageTexts &texts)
{
    if (parentCaption == QLatin1String(IPhoneFolderName))
        return caption == QLatin1String(ContactsFolderName) ? iconContacts : iconDossier;
    if (!childOfRoot) {
        for (const TSpecialFolder &box : kMediaBoxes)
            if (caption == texts.*box.Caption)
                return box.Icon;
        return iconDossier;
    }
    if (caption == QLatin1String(IPhoneFolderName))
        return iconIPhone;
    if (caption == QLatin1String(MacFolderName))
        return iconMac;
    for (const TSpecialFolder &folder : kTranslatedRootFolders)
        if (caption == texts.*folder.Caption)
            return folder.Icon;
    return iconAnyTask;
}

} // namespace talvo
