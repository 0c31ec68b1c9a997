/*
 * Paints each menu image on a transparent 32-pixel square at call time. MenuImage sets up an
 * antialiased painter, and Draw picks the shapes for the enum value. Each call paints a new
 * pixmap; nothing is cached.
 */
#include "shell/menu_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace talvo {

namespace {

constexpr int kSide = 32; // drawn large, scaled down by the menus

void DrawDisc(QPainter &painter, const QColor &color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The 2-pixel margin keeps the antialiased edge inside the square.
    painter.drawEllipse(QRectF(2, 2, kSide - 4, kSide - 4));
}

void DrawText(QPainter &painter, const QString &text)
{
    QFont font = painter.font();
    font.setBold(true);
    // Two thirds of the side: 64 divided by 3 in integers gives 21 pixels.
    font.setPixelSize(kSide * 2 / 3);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, kSide, kSide), Qt::AlignCenter, text);
}

void DrawBar(QPainter &painter, int y)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 60, 60));
    // A bar 20 wide and 5 high, 6 pixels in from each side.
    painter.drawRect(QRectF(6, y, kSide - 12, 5));
}

void DrawArrow(QPainter &painter, const QColor &color)
{
    QPainterPath arrow;
    // Starts at the tip, bottom centre (16, 28), goes out to the left barb, up the shaft from 11
    // to 21, and back down to the right barb.
    arrow.moveTo(kSide / 2.0, kSide - 4);
    arrow.lineTo(4, kSide / 2.0);
    arrow.lineTo(kSide / 2.0 - 5, kSide / 2.0);
    arrow.lineTo(kSide / 2.0 - 5, 4);
    arrow.lineTo(kSide / 2.0 + 5, 4);
    arrow.lineTo(kSide / 2.0 + 5, kSide / 2.0);
    arrow.lineTo(kSide - 4, kSide / 2.0);
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.fillPath(arrow, color);
}

void DrawUsbKey(QPainter &painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 90, 160));
    // The body is on the left; the grey plug, 7 wide, sits to its right and ends at 29.
    painter.drawRoundedRect(QRectF(4, 10, 18, 12), 3, 3);
    painter.setBrush(QColor(170, 170, 170));
    painter.drawRect(QRectF(22, 12, 7, 8));
}

void Draw(QPainter &painter, TMenuImage image)
{
    // There is no default case, so a value outside those listed leaves the picture transparent.
    switch (image) {
    case TMenuImage::Connect: DrawDisc(painter, QColor(40, 150, 60)); DrawText(painter, QStringLiteral("+")); break;
    case TMenuImage::Disconnect: DrawDisc(painter, QColor(200, 60, 40)); DrawText(painter, QStringLiteral("-")); break;
    case TMenuImage::Quit: DrawDisc(painter, QColor(170, 30, 30)); DrawText(painter, QStringLiteral("x")); break;
    case TMenuImage::About: DrawDisc(painter, QColor(40, 90, 160)); DrawText(painter, QStringLiteral("i")); break;
    case TMenuImage::Settings: DrawDisc(painter, QColor(110, 110, 110)); DrawText(painter, QStringLiteral("*")); break;
    case TMenuImage::Reduce: DrawBar(painter, kSide - 9); break;
    // Restore draws the same low bar as Reduce and adds a top bar at y 4.
    case TMenuImage::Restore: DrawBar(painter, 4); DrawBar(painter, kSide - 9); break;
    case TMenuImage::RestoreFiles: DrawArrow(painter, QColor(40, 120, 200)); break;
    case TMenuImage::Usb: DrawUsbKey(painter); break;
    }
}

} // namespace

QIcon MenuImage(TMenuImage image)
{
    QPixmap picture(kSide, kSide);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    Draw(painter, image);
    // The painter is ended before the pixmap is wrapped, so the painting is finished.
    painter.end();
    return QIcon(picture);
}

} // namespace talvo
