#pragma once
// TTalvoLabel: a label that lights up under the mouse. While the mouse is
// over it in the active window its text takes OnMoveColor; while the left
// button is held on it, and once the mouse has left it, OffMoveColor.
// The label follows the mouse as if it held the capture from its first
// move: a leave counts as a move outside its bounds. It takes the keyboard
// focus like a button, and Enter or Space there acts as a click.

#include <QColor>
#include <QLabel>

namespace talvo {

// A colour stored as the platform's 0x00BBGGRR number.
QColor ColorFromBgr(quint32 bgr);

class TTalvoLabel : public QLabel {
    Q_OBJECT
public:
    explicit TTalvoLabel(QWidget *parent = nullptr);

    void SetOnMoveColor(const QColor &color) { onMoveColor_ = color; }
    void SetOffMoveColor(const QColor &color) { offMoveColor_ = color; }
    QColor OnMoveColor() const { return onMoveColor_; }
    QColor OffMoveColor() const { return offMoveColor_; }
    // The text's colour now.
    QColor FontColor() const;
    void SetFontColor(const QColor &color);

signals:
    // The left button was released on the label.
    void MouseUp();
    // A press and a release of the left button, both on the label.
    void Clicked();
    void DoubleClicked();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void MovedTo(QPoint point);
    bool Usable() const;
    bool InActiveWindow() const;

    QColor onMoveColor_ = Qt::black;
    QColor offMoveColor_ = Qt::black;
    bool following_ = false; // the mouse capture of the platform's label
    bool inside_ = false;
    bool pressed_ = false;
};

} // namespace talvo
