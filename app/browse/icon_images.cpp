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

// Installed with Qt's own dependencies on the desktops the program knows.
const char *const kFallbackTheme = "Adwaita";

// A theme icon may exist in name only (no file of a size the theme can draw).
bool Shows(const QIcon &icon)
{
    return !icon.isNull() && !icon.pixmap(16, 16).isNull();
}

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

// A sheet with its top right corner folded.
QPixmap DrawnPage(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 16.0;
    QPolygonF sheet;
    sheet << QPointF(3 * unit, 1 * unit) << QPointF(10 * unit, 1 * unit) << QPointF(13 * unit, 4 * unit)
          << QPointF(13 * unit, 15 * unit) << QPointF(3 * unit, 15 * unit);
    painter.setPen(QColor(0xff707070));
    painter.setBrush(Qt::white);
    painter.drawPolygon(sheet);
    painter.drawPolyline(
        QPolygonF{QPointF(10 * unit, 1 * unit), QPointF(10 * unit, 4 * unit), QPointF(13 * unit, 4 * unit)});
    for (int line = 0; line < 4; ++line)
        painter.drawLine(QPointF(5 * unit, (7 + 2 * line) * unit), QPointF(11 * unit, (7 + 2 * line) * unit));
    return picture;
}

template <typename Draw> QIcon DrawnIcon(Draw draw)
{
    QIcon drawn;
    for (int size : {16, 32})
        drawn.addPixmap(draw(size));
    return drawn;
}

QIcon FixedPicture(const TFixedPicture &picture)
{
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(picture.ThemeName));
    if (Shows(themed))
        return themed;
    return DrawnIcon(
        [colour = QColor::fromRgba(picture.Colour)](int size) { return DrawnFolder(size, colour); });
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
    for (const QString &name : {type.iconName(), type.genericIconName(), QStringLiteral("text-x-generic")})
        if (const QIcon themed = QIcon::fromTheme(name); Shows(themed))
            return themed;
    return DrawnIcon(DrawnPage);
}

void NameFallbackIconTheme()
{
    QIcon::setFallbackThemeName(QLatin1String(kFallbackTheme));
}

} // namespace talvo
