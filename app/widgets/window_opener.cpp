#include "widgets/window_opener.h"

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QWindow>

namespace talvo {

namespace {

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

    void Set(QWidget &opener)
    {
        opener_ = opener.window();
        if (dialog_.isVisible() && dialog_.windowHandle()->transientParent() != opener_->windowHandle())
            dialog_.hide(); // shown anew, above the new opener
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &dialog_ && event->type() == QEvent::Show && opener_ && opener_->windowHandle())
            dialog_.windowHandle()->setTransientParent(opener_->windowHandle());
        return false;
    }

private:
    QDialog &dialog_;
    QPointer<QWidget> opener_;
};

} // namespace

void PlaceAbove(QDialog &dialog, QWidget &opener)
{
    TOpener::Of(dialog).Set(opener);
}

} // namespace talvo
