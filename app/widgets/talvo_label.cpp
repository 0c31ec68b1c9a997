/*
 * Tracks hover and press through three flags: following_ starts on the first move, inside_ records
 * the last position relative to the bounds, and pressed_ marks a left press awaiting its release.
 * Colours change through the palette's WindowText role. Clicked needs a remembered press and a
 * release inside the rectangle, and keyboard activation emits the same pair of signals.
 */
#include "widgets/talvo_label.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace talvo {

QColor ColorFromBgr(quint32 bgr)
{
    // 0x800000 has its byte in bits 16 to 23, giving red 0, green 0, blue 128.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

TTalvoLabel::TTalvoLabel(QWidget *parent) : QLabel(parent)
{
    setMouseTracking(true);
    // StrongFocus lets both Tab and a click give the label focus.
    setFocusPolicy(Qt::StrongFocus);
}

void TTalvoLabel::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Any other key goes to QLabel as usual.
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) {
        QLabel::keyPressEvent(event);
        return;
    }
    emit MouseUp();
    emit Clicked();
}

QColor TTalvoLabel::FontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TTalvoLabel::SetFontColor(const QColor &color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color);
    setPalette(colours);
}

bool TTalvoLabel::Usable() const
{
    return isEnabled() && isVisible();
}

bool TTalvoLabel::InActiveWindow() const
{
    return window()->isActiveWindow();
}

void TTalvoLabel::MovedTo(QPoint point)
{
    if (!following_) {
        following_ = true;
        // The first move only starts following and lights the label when it is usable in the
        // active window; inside_ stays false until a second move.
        if (Usable() && InActiveWindow())
            SetFontColor(onMoveColor_);
        return;
    }
    // Width and height themselves still count as inside, one pixel past the last column and row.
    const bool outside = point.x() < 0 || point.y() < 0 || point.x() > width() || point.y() > height();
    // Leaving matters only after a move inside was seen; ending following makes the next move
    // light the label again.
    if (outside && inside_) {
        inside_ = false;
        SetFontColor(offMoveColor_);
        following_ = false;
    } else if (!outside && !inside_) {
        inside_ = true;
    }
}

void TTalvoLabel::mouseMoveEvent(QMouseEvent *event)
{
    MovedTo(event->position().toPoint());
    QLabel::mouseMoveEvent(event);
}

void TTalvoLabel::leaveEvent(QEvent *event)
{
    // A leave counts as a move to (-1, -1), which is outside.
    if (following_)
        MovedTo(QPoint(-1, -1));
    QLabel::leaveEvent(event);
}

void TTalvoLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (!InActiveWindow()) {
            // The press first brings an inactive window forward, then counts as a press if the
            // label is usable.
            window()->raise();
            window()->activateWindow();
        }
        if (Usable()) {
            pressed_ = true;
            inside_ = true;
            SetFontColor(offMoveColor_);
        }
    }
    QLabel::mousePressEvent(event);
}

void TTalvoLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    // Saved before the reset below, because Clicked depends on it.
    const bool wasPressed = pressed_;
    if (Usable() && pressed_) {
        pressed_ = false;
        inside_ = false;
        SetFontColor(onMoveColor_);
    }
    QLabel::mouseReleaseEvent(event);
    // MouseUp comes with every left release, wherever it happens.
    emit MouseUp();
    // Unlike the move test, rect() excludes the width and height edge.
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit Clicked();
}

// The second press of a double click is no press of the hover rules: the
// base class would pass it on as one.
void TTalvoLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit DoubleClicked();
}

} // namespace talvo
