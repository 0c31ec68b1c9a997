#pragma once
// One icon in the desktop's notification area. The platform turns the mouse
// on the icon into activation reasons; Activate applies the click rules to
// them: a click fires OnClick once, a context click opens PopupMenu at the
// cursor, a double click runs the menu's default item, if any, then fires
// OnDblClick (its first press already gave the one click). Tests feed
// Activate directly, since a test display has no notification area.

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <functional>

class QMenu;

namespace talvo {

class TSxTrayIcon : public QObject {
    Q_OBJECT
public:
    // The platform shows at most this many characters of the tip.
    static constexpr int kTipLength = 127;

    explicit TSxTrayIcon(QObject *parent = nullptr);

    // In the notification area or not.
    void SetActive(bool active);
    bool Active() const { return active_; }

    // Copies the picture.
    void SetIcon(const QIcon &icon);
    QIcon Icon() const { return platform_.icon(); }

    void SetPopupMenu(QMenu *menu);
    QMenu *PopupMenu() const;

    void SetTip(const QString &tip);
    QString Tip() const { return tip_; }
    // The tip as the platform shows it: cut to kTipLength characters.
    QString ShownTip() const { return platform_.toolTip(); }

    // Whether the desktop has a notification area now; tests replace the
    // question to try both answers.
    bool AreaAvailable() const { return areaAvailable_(); }
    void SetAreaQuestion(std::function<bool()> question) { areaAvailable_ = std::move(question); }

public slots:
    void Activate(QSystemTrayIcon::ActivationReason reason);

signals:
    void OnClick();
    void OnDblClick();

private:
    void ShowPopupMenu();
    void RunDefaultItem();

    QSystemTrayIcon platform_;
    QPointer<QMenu> popupMenu_;
    QString tip_;
    bool active_ = false;
    std::function<bool()> areaAvailable_ = &QSystemTrayIcon::isSystemTrayAvailable;
};

// `tip` cut to `length` characters without splitting a surrogate pair.
QString CutTip(const QString &tip, int length);

} // namespace talvo
