#include "browse/icon_images.h"

#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>

#include <array>

namespace talvo {

namespace {

struct TFixedPicture {
    const char *ThemeName; // freedesktop icon naming
    QRgb Colour;           // of the folder drawn when the theme has none
};

// In TIconIndex order.
constexpr std::array<TFixedPicture, 13> kFixedPictures{{
    {"folder", 0xffe8b64c},
    {"go-up", 0xffa0a0a0},
    {"folder-remote", 0xff4c8ee8},
    {"folder-documents", 0xffe8b64c},
    {"folder-music", 0xffd06ad0},
    {"folder-pictures", 0xff5cb85c},
    {"folder-videos", 0xffd9534f},
    {"document-save", 0xff2a7ab0},
    {"folder-saved-search", 0xff7a7ab0},
    {"drive-harddisk", 0xff808080},
    {"computer", 0xff606060},
    {"x-office-address-book", 0xffb07a2a},
    {"phone", 0xff303030},
}};

QPixmap DrawnFolder(int size, QColor colour)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    const qreal unit = size / 16.0;
    painter.drawRect(QRectF(1 * unit, 2 * unit, 6 * unit, 3 * unit)); // the tab
    painter.drawRect(QRectF(1 * unit, 4 * unit, 14 * unit, 10 * unit));
    return picture;
}

QIcon FixedPicture(const TFixedPicture &picture)
{
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(picture.ThemeName));
    if (!themed.isNull())
        return themed;
    QIcon drawn;
    for (int size : {16, 32})
        drawn.addPixmap(DrawnFolder(size, QColor::fromRgba(picture.Colour)));
    return drawn;
}

} // namespace

TIconImages::TIconImages()
{
    for (const TFixedPicture &picture : kFixedPictures)
        icons_.push_back(FixedPicture(picture));
}

void TIconImages::Follow(TIconKeys &keys)
{
    // Extensions the keys learnt before get their pictures now.
    for (qsizetype index = qsizetype(icons_.size()); index < keys.Keys().size(); ++index)
        icons_.push_back(GetExtensionIcon(keys.Keys()[index]));
    keys.SetNewKeyHook([this](const QString &key) { icons_.push_back(GetExtensionIcon(key)); });
}

QIcon TIconImages::Icon(int index) const
{
    if (index < 0 || std::size_t(index) >= icons_.size())
        return {};
    return icons_[std::size_t(index)];
}

QIcon GetExtensionIcon(const QString &extensionKey)
{
    // A made-up name with the extension: the type is found by name alone.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("toto") + extensionKey.toLower(),
                                                           QMimeDatabase::MatchExtension);
    const QIcon generic =
        QIcon::fromTheme(type.genericIconName(), QIcon::fromTheme(QStringLiteral("text-x-generic")));
    return QIcon::fromTheme(type.iconName(), generic);
}

} // namespace talvo
