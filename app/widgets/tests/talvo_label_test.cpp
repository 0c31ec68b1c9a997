// The hover label's colours under the mouse: the main window's refresh
// label's numbers, on the active window and on one that is not.
#include "widgets/talvo_label.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace talvo;

namespace {

// Both are 0x00BBGGRR numbers; the first test checks their RGB values.
const QColor kOn = ColorFromBgr(10909796);
const QColor kOff = ColorFromBgr(4665897);

struct TLabelWindow {
    TLabelWindow()
    {
        label = new TTalvoLabel(&window);
        label->setText(QStringLiteral("[ Actualiser ]"));
        label->SetOnMoveColor(kOn);
        label->SetOffMoveColor(kOff);
        // The label starts in the off colour, as every test expects before any hover.
        label->SetFontColor(kOff);
        (new QVBoxLayout(&window))->addWidget(label);
        window.show();
    }
    QWidget window;
    TTalvoLabel *label = nullptr;
};

void Send(TTalvoLabel &label, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton)
{
    // Only a press lists its button as held; a release reports none, as after the button goes up.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    // Sent synchronously with a local position and its global mapping, so no real cursor moves.
    QMouseEvent event(type, at, label.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&label, &event);
}

void Leave(TTalvoLabel &label)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&label, &event);
}

bool Activate(QWidget &window)
{
    window.activateWindow();
    // Activation is asynchronous, so the test waits until the window manager reports it.
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

class TalvoLabelTest : public QObject {
    Q_OBJECT
private slots:
    void colorFromBgr_readsRedFromTheLowByte()
    {
        QCOMPARE(ColorFromBgr(10909796), QColor(0x64, 0x78, 0xA6));
        QCOMPARE(ColorFromBgr(4665897), QColor(0x29, 0x32, 0x47));
        // Only the bits 16 to 23 are set, and they land in blue.
        QCOMPARE(ColorFromBgr(0x800000), QColor(0, 0, 128)); // navy
    }

    void activeWindow_moveOnThenOff()
    {
        TLabelWindow shown;
        QVERIFY(Activate(shown.window));
        TTalvoLabel &label = *shown.label;
        // The first move starts following and lights the label.
        Send(label, QEvent::MouseMove, QPoint(2, 2));
        QCOMPARE(label.FontColor(), kOn);
        // The second move sets inside_, which the leave below needs in order to turn the colour
        // off.
        Send(label, QEvent::MouseMove, QPoint(3, 3));
        QCOMPARE(label.FontColor(), kOn);
        // The leave arrives as a move to (-1, -1), outside the label.
        Leave(label);
        QCOMPARE(label.FontColor(), kOff);
        // Back on it: lit again.
        Send(label, QEvent::MouseMove, QPoint(2, 2));
        QCOMPARE(label.FontColor(), kOn);
    }

    void activeWindow_pressShowsOffReleaseShowsOn()
    {
        TLabelWindow shown;
        QVERIFY(Activate(shown.window));
        TTalvoLabel &label = *shown.label;
        QSignalSpy clicked(&label, &TTalvoLabel::Clicked);
        QSignalSpy mouseUp(&label, &TTalvoLabel::MouseUp);
        Send(label, QEvent::MouseMove, QPoint(2, 2));
        // A usable left press shows the off colour and remembers the press.
        Send(label, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
        QCOMPARE(label.FontColor(), kOff);
        // Released inside: the on colour returns, and MouseUp and Clicked each come once.
        Send(label, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton);
        QCOMPARE(label.FontColor(), kOn);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(mouseUp.size(), 1);
        // Released after leaving it: no click, but the mouse-up still comes.
        Send(label, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
        // (-5, -5) is outside rect(), so the remembered press gives no click.
        Send(label, QEvent::MouseButtonRelease, QPoint(-5, -5), Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(mouseUp.size(), 2);
    }

    void rightButton_changesNothing()
    {
        TLabelWindow shown;
        QVERIFY(Activate(shown.window));
        TTalvoLabel &label = *shown.label;
        // Only the left button is handled, so the colour stays as it was.
        Send(label, QEvent::MouseButtonPress, QPoint(2, 2), Qt::RightButton);
        QCOMPARE(label.FontColor(), kOff);
        Send(label, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::RightButton);
        QCOMPARE(label.FontColor(), kOff);
    }

    void disabledLabel_staysAsItIs()
    {
        TLabelWindow shown;
        QVERIFY(Activate(shown.window));
        TTalvoLabel &label = *shown.label;
        // Disabled, the label is not usable: the first move follows without lighting, and the
        // press is not remembered.
        label.setEnabled(false);
        Send(label, QEvent::MouseMove, QPoint(2, 2));
        QCOMPARE(label.FontColor(), kOff);
        Send(label, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
        Send(label, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton);
        QCOMPARE(label.FontColor(), kOff);
    }

    void inactiveWindow_hoverKeepsColourPressActivates()
    {
        TLabelWindow shown;
        QWidget other;
        other.show();
        QVERIFY(Activate(other));
        TTalvoLabel &label = *shown.label;
        // The window is not active, so the first move does not light the label.
        Send(label, QEvent::MouseMove, QPoint(2, 2));
        QCOMPARE(label.FontColor(), kOff);
        // A left press raises and activates the label's window.
        Send(label, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    }

    void doubleClick_isSignalledOnce()
    {
        TLabelWindow shown;
        QVERIFY(Activate(shown.window));
        TTalvoLabel &label = *shown.label;
        QSignalSpy doubled(&label, &TTalvoLabel::DoubleClicked);
        QSignalSpy clicked(&label, &TTalvoLabel::Clicked);
        Send(label, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
        Send(label, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton);
        // The double click goes to its own override without passing through the press handler, so
        // pressed_ stays false for the next release.
        Send(label, QEvent::MouseButtonDblClick, QPoint(2, 2), Qt::LeftButton);
        Send(label, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton);
        QCOMPARE(doubled.size(), 1);
        QCOMPARE(clicked.size(), 1); // the second release follows no press
        // The first release left the label lit, and nothing after it changed the colour.
        QCOMPARE(label.FontColor(), kOn);
    }

    // Reached with Tab, the label answers Enter and Space as a click; other
    // keys do nothing.
    void keyboard_enterAndSpaceClick()
    {
        TLabelWindow shown;
        QVERIFY(Activate(shown.window));
        TTalvoLabel &label = *shown.label;
        QCOMPARE(label.focusPolicy(), Qt::StrongFocus);
        label.setFocus();
        QSignalSpy clicked(&label, &TTalvoLabel::Clicked);
        QSignalSpy released(&label, &TTalvoLabel::MouseUp);
        // A key other than Enter or Space goes to QLabel and emits nothing.
        QTest::keyClick(&label, Qt::Key_A);
        QCOMPARE(clicked.size(), 0);
        QTest::keyClick(&label, Qt::Key_Return);
        QTest::keyClick(&label, Qt::Key_Space);
        QCOMPARE(clicked.size(), 2);
        // Return and Space each emit MouseUp, then Clicked.
        QCOMPARE(released.size(), 2);
    }
};

QTEST_MAIN(TalvoLabelTest)
#include "talvo_label_test.moc"
