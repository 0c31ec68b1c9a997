#include "widgets/window_opener.h"

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QWindow>

namespace talvo {

namespace {

// Left minimised, a window shown again or raised stays iconic and takes no
// activation.
void Unminimise(QWidget &window)
{
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
}

// The window stays as the user left it when it is hidden or minimised.
void BringForward(QWidget &window)
{
    if (!window.isVisible() || window.isMinimized())
        return;
    window.raise();
    window.activateWindow();
}

// Kept by the dialog: the window it stands above. The link is made as the
// dialog shows, once its window exists and before the desktop maps it
// (making the window earlier would make the opener's controls native).
// The desktop drops the link when the opener hides, and reads it again only
// as the dialog shows: an opener shown again has the dialog shown anew.
class TOpener : public QObject {
public:
    explicit TOpener(QDialog &dialog) : QObject(&dialog), dialog_(dialog)
    {
        dialog.installEventFilter(this);
        connect(&dialog, &QDialog::finished, this, [this] {
            if (opener_)
                BringForward(*opener_);
        });
    }

    static TOpener &Of(QDialog &dialog)
    {
        for (QObject *child : dialog.children()) {
            if (auto *opener = dynamic_cast<TOpener *>(child))
                return *opener;
        }
        return *new TOpener(dialog); // the dialog owns it
    }

    QWidget *Opener() const { return opener_; }

    void Set(QWidget &opener)
    {
        if (opener_)
            opener_->removeEventFilter(this);
        opener_ = opener.window();
        opener_->installEventFilter(this);
        if (dialog_.isVisible() && dialog_.windowHandle()->transientParent() != opener_->windowHandle())
            dialog_.hide(); // shown anew, above the new opener
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !opener_)
            return false;
        if (watched == &dialog_ && opener_->windowHandle())
            dialog_.windowHandle()->setTransientParent(opener_->windowHandle());
        // Shown by the program after a hiding, not restored by the desktop.
        // The dialog waits until the opener's window is mapped, or the link
        // would name a window still unknown to the desktop.
        if (watched == opener_ && !event->spontaneous() && dialog_.isVisible())
            QMetaObject::invokeMethod(this, &TOpener::ShowAnew, Qt::QueuedConnection);
        return false;
    }

private:
    // Where it was, in front. A modal dialog is left alone: hiding it would
    // end an exec() waiting on it, and modal for the program, it leaves the
    // user no way to hide its opener meanwhile.
    void ShowAnew()
    {
        if (!dialog_.isVisible() || dialog_.isModal() || !opener_ || !opener_->isVisible())
            return;
        const QPoint place = dialog_.pos();
        dialog_.hide();
        dialog_.move(place); // placed by the program, so the desktop keeps it there
        dialog_.show();
        BringForward(dialog_);
    }

    QDialog &dialog_;
    QPointer<QWidget> opener_;
};

} // namespace

void PlaceAbove(QDialog &dialog, QWidget &opener)
{
    TOpener::Of(dialog).Set(opener);
}

void ShowInFront(QDialog &dialog)
{
    if (QWidget *opener = TOpener::Of(dialog).Opener(); opener && opener->isVisible())
        Unminimise(*opener);
    // Hidden, it was made normal as it hid (OpenNormalEachTime): told so
    // now, its native window would be mapped before its states.
    if (dialog.isVisible())
        Unminimise(dialog);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

} // namespace talvo
