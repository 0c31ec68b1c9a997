/*
 * Paints the program icon and the connection pictures on a 32-unit square scaled to the side
 * wanted. Drawn sets up a transparent, antialiased pixmap and scales the painter, so the shape
 * coordinates stay the same at every size. ProgramIcon gathers six sizes into one QIcon.
 * ConnectionPicture paints a grey or blue cloud with its badge at the given side.
 */
#include "shell/program_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace talvo {

namespace {

// Every picture is drawn on a 32-unit square and scaled to its size.
constexpr qreal kUnits = 32;

QPainterPath Cloud()
{
    QPainterPath cloud;
    cloud.setFillRule(Qt::WindingFill); // the overlaps are cloud too, not holes
    cloud.addEllipse(QRectF(3, 12, 12, 12));
    cloud.addEllipse(QRectF(9, 5, 15, 15));
    cloud.addEllipse(QRectF(18, 11, 12, 12));
    cloud.addRoundedRect(QRectF(8, 15, 17, 9), 2, 2);
    // simplified merges the overlapping shapes into one outline, so the pen in DrawConnection
    // follows only the outer edge.
    return cloud.simplified();
}

QPainterPath DownArrow()
{
    QPainterPath arrow;
    // The tip is at (16, 25); the head is 12 wide, from 10 to 22, and the shaft 4 wide, from 14 to
    // 18.
    arrow.moveTo(16, 25);
    arrow.lineTo(10, 18);
    arrow.lineTo(14, 18);
    arrow.lineTo(14, 11);
    arrow.lineTo(18, 11);
    arrow.lineTo(18, 18);
    arrow.lineTo(22, 18);
    arrow.closeSubpath();
    return arrow;
}

template <typename Draw>
QPixmap Drawn(int side, Draw draw)
{
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // For side 16 the scale is 0.5, and for 128 it is 4.
    painter.scale(side / kUnits, side / kUnits);
    draw(painter);
    return picture;
}

void DrawProgram(QPainter &painter)
{
    QLinearGradient sky(0, 0, 0, kUnits);
    sky.setColorAt(0, QColor(64, 140, 215));
    sky.setColorAt(1, QColor(22, 70, 140));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sky);
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    painter.fillPath(Cloud(), Qt::white);
    painter.fillPath(DownArrow(), QColor(22, 70, 140));
}

// A state badge in the lower right corner: a green tick or a red bar.
void DrawBadge(QPainter &painter, TConnectionPicture state)
{
    const bool connected = state == TConnectionPicture::Connected;
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(connected ? QColor(40, 160, 60) : QColor(200, 50, 40));
    // The disc spans 18 to 31 in both directions, which reaches the square's lower right edge.
    painter.drawEllipse(QRectF(18, 18, 13, 13));
    painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (connected)
        painter.drawPolyline(QPolygonF({QPointF(21, 24.5), QPointF(23.8, 27.3), QPointF(28, 22)}));
    else
        painter.drawLine(QPointF(21.5, 24.5), QPointF(27.5, 24.5));
}

void DrawConnection(QPainter &painter, TConnectionPicture state)
{
    // darker(140) outlines the cloud in a shade of its own fill.
    const QColor cloud = state == TConnectionPicture::Connected ? QColor(45, 115, 200) : QColor(140, 140, 140);
    painter.setPen(QPen(cloud.darker(140), 1));
    painter.setBrush(cloud);
    // Moved up 2 units, so the cloud's bottom edge sits at 22 instead of 24.
    painter.drawPath(Cloud().translated(0, -2));
    DrawBadge(painter, state);
}

} // namespace

QIcon ProgramIcon()
{
    QIcon icon;
    // One pixmap per side lets the icon supply a picture drawn at each listed size.
    for (int side : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(Drawn(side, DrawProgram));
    return icon;
}

QPixmap ConnectionPicture(TConnectionPicture state, int side)
{
    // The state is captured by value for the lambda that Drawn calls once.
    return Drawn(side, [state](QPainter &painter) { DrawConnection(painter, state); });
}

} // namespace talvo
