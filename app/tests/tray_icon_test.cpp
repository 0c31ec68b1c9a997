// The notification icon's click rules fed as the platform's activation
// reasons, its tip, and the icon list's copies.
#include "shell/icon_list.h"
#include "shell/program_icons.h"
#include "shell/tray_icon.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace talvo;

namespace {

// Renders the icon at 32 by 32 and converts it to ARGB32, so two icons compare by their pixels
// whatever format or source each pixmap had.
QImage Picture(const QIcon &icon)
{
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TrayIconTest : public QObject {
    Q_OBJECT
private slots:
    // Each row feeds its reasons to the icon in order, then expects these counts of OnClick and
    // OnDblClick signals, of runs of the menu's second item, and whether the menu ends shown. For
    // example, "double click" sends Trigger then DoubleClick with a default item: one click, one
    // double click, one run of the default.
    void clickRules_data()
    {
        QTest::addColumn<QList<int>>("reasons");
        QTest::addColumn<bool>("defaultItem"); // the menu has one
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("doubleClicks");
        QTest::addColumn<int>("defaultRuns");
        QTest::addColumn<bool>("menuOpen");
        // The reasons are kept as ints to fit the QList<int> column; clickRules casts each back to
        // an ActivationReason.
        const int trigger = QSystemTrayIcon::Trigger;
        const int twice = QSystemTrayIcon::DoubleClick;
        const int context = QSystemTrayIcon::Context;
        const int middle = QSystemTrayIcon::MiddleClick;
        QTest::newRow("click") << QList<int>{trigger} << false << 1 << 0 << 0 << false;
        QTest::newRow("two clicks") << QList<int>{trigger, trigger} << false << 2 << 0 << 0 << false;
        // The platform reports the first press of a double click as a click.
        QTest::newRow("double click") << QList<int>{trigger, twice} << true << 1 << 1 << 1 << false;
        QTest::newRow("double click, no default item") << QList<int>{trigger, twice} << false << 1 << 1 << 0 << false;
        // Only the context click opens the menu; a middle click gives no signal, no run and no
        // menu.
        QTest::newRow("context click") << QList<int>{context} << true << 0 << 0 << 0 << true;
        QTest::newRow("middle click") << QList<int>{middle} << true << 0 << 0 << 0 << false;
    }

    void clickRules()
    {
        QFETCH(QList<int>, reasons);
        QFETCH(bool, defaultItem);
        QFETCH(int, clicks);
        QFETCH(int, doubleClicks);
        QFETCH(int, defaultRuns);
        QFETCH(bool, menuOpen);
        QMenu menu;
        QAction *first = menu.addAction(QStringLiteral("first"));
        QAction *second = menu.addAction(QStringLiteral("second"));
        // Only the second item can be the default, so any run of the first item would show that
        // the icon ran an item other than the default.
        if (defaultItem)
            menu.setDefaultAction(second);
        QSignalSpy firstRuns(first, &QAction::triggered);
        QSignalSpy secondRuns(second, &QAction::triggered);
        TSxTrayIcon tray;
        tray.SetPopupMenu(&menu);
        QSignalSpy clicked(&tray, &TSxTrayIcon::OnClick);
        QSignalSpy doubleClicked(&tray, &TSxTrayIcon::OnDblClick);
        // Each reason goes through Activate, the entry the platform's activation would reach.
        for (int reason : reasons)
            tray.Activate(static_cast<QSystemTrayIcon::ActivationReason>(reason));
        QCOMPARE(clicked.size(), clicks);
        QCOMPARE(doubleClicked.size(), doubleClicks);
        QCOMPARE(secondRuns.size(), defaultRuns);
        // No row runs the first item: a double click runs the default only, and only when one is
        // set.
        QCOMPARE(firstRuns.size(), 0);
        QCOMPARE(menu.isVisible(), menuOpen);
    }

    // Without a menu a context or double click still ends quietly.
    void withoutMenu()
    {
        TSxTrayIcon tray;
        QSignalSpy doubleClicked(&tray, &TSxTrayIcon::OnDblClick);
        tray.Activate(QSystemTrayIcon::Context);
        tray.Activate(QSystemTrayIcon::DoubleClick);
        QCOMPARE(doubleClicked.size(), 1);
    }

    // A menu destroyed before the icon is forgotten, not used.
    void destroyedMenu()
    {
        TSxTrayIcon tray;
        {
            QMenu menu;
            tray.SetPopupMenu(&menu);
        }
        // The icon drops its menu once the menu is destroyed, so the context click after it has no
        // menu to open.
        QCOMPARE(tray.PopupMenu(), nullptr);
        tray.Activate(QSystemTrayIcon::Context);
    }

    void tip_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("shown");
        // 127 units is the longest tip shown unchanged; every longer tip is shown cut to its first
        // 127 UTF-16 units.
        const QString full(127, u'a');
        const QChar pair[] = {QChar(0xD83D), QChar(0xDE00)}; // one character outside the basic plane
        // 126 letters plus a surrogate pair make 128 units; a cut at 127 would split the pair, so
        // the whole pair goes and 126 letters are shown.
        const QString pairAcross = QString(126, u'b') + QString(pair, 2);
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("short") << "talvo" << "talvo";
        QTest::newRow("127") << full << full;
        QTest::newRow("128") << full + u'z' << full;
        QTest::newRow("300") << QString(300, u'c') << QString(127, u'c');
        QTest::newRow("pair across the cut") << pairAcross << QString(126, u'b');
        // Here the pair sits first: 2 + 200 units are cut to 2 + 125 = 127, and the pair stays
        // whole.
        QTest::newRow("pair before the cut") << QString(pair, 2) + QString(200, u'd')
                                             << QString(pair, 2) + QString(125, u'd');
    }

    void tip()
    {
        QFETCH(QString, tip);
        QFETCH(QString, shown);
        TSxTrayIcon tray;
        tray.SetTip(tip);
        // Tip returns the text as given; only ShownTip is cut.
        QCOMPARE(tray.Tip(), tip);
        QCOMPARE(tray.ShownTip(), shown);
    }

    void active()
    {
        TSxTrayIcon tray;
        // A new icon is not active; this one is given a picture before it is made active.
        QVERIFY(!tray.Active());
        tray.SetIcon(ProgramIcon());
        tray.SetActive(true);
        QVERIFY(tray.Active());
        tray.SetActive(false);
        QVERIFY(!tray.Active());
    }

    void iconList_getIconGivesNewCopies()
    {
        TSxIconList list(QSize(32, 32));
        list.Add(ConnectionPicture(TConnectionPicture::Disconnected, 32));
        // The 64 pixel picture is scaled to the list's 32 by 32 size on Add.
        list.Add(ConnectionPicture(TConnectionPicture::Connected, 64)); // scaled to the list's size
        QCOMPARE(list.Count(), 2);
        const QIcon disconnected = list.GetIcon(0);
        const QIcon connected = list.GetIcon(1);
        const QIcon connectedAgain = list.GetIcon(1);
        QCOMPARE(connected.availableSizes(), QList<QSize>{QSize(32, 32)});
        QVERIFY(Picture(disconnected) != Picture(connected));
        QCOMPARE(Picture(connectedAgain), Picture(connected));
        // Same pixels but a different cache key: each GetIcon call builds a new icon.
        QVERIFY(connectedAgain.cacheKey() != connected.cacheKey());
        // -1 and 2 lie just outside the valid indexes 0 and 1; both give a null icon.
        for (int outside : {-1, 2})
            QVERIFY(list.GetIcon(outside).isNull());
    }

    // The icon takes a copy: what the caller does with its own afterwards
    // does not reach the notification area.
    void setIcon_copies()
    {
        TSxIconList list(QSize(32, 32));
        list.Add(ConnectionPicture(TConnectionPicture::Connected, 32));
        TSxTrayIcon tray;
        QIcon given = list.GetIcon(0);
        const QImage expected = Picture(given);
        tray.SetIcon(given);
        // Replacing the caller's icon after SetIcon must leave the icon's picture as it was.
        given = QIcon();
        QCOMPARE(Picture(tray.Icon()), expected);
    }

    // Where the cloud's round parts overlap the cloud is whole, not a hole.
    void pictures_cloudIsWhole()
    {
        const QPoint overlap(12, 11);
        // Both connection states are checked at 32 pixels: the pixel at the overlap must be fully
        // opaque.
        for (TConnectionPicture state : {TConnectionPicture::Disconnected, TConnectionPicture::Connected})
            QCOMPARE(qAlpha(ConnectionPicture(state, 32).toImage().pixel(overlap)), 255);
        QCOMPARE(QColor(Picture(ProgramIcon()).pixel(overlap + QPoint(0, 2))), QColor(Qt::white));
    }

    void programIcon_hasEverySize()
    {
        const QIcon icon = ProgramIcon();
        // Each side asked for must give a pixmap of exactly that size, not a smaller one.
        for (int side : {16, 32, 48})
            QCOMPARE(icon.pixmap(side, side).size(), QSize(side, side));
        QVERIFY(Picture(icon) != Picture(QIcon(ConnectionPicture(TConnectionPicture::Connected, 32))));
    }
};

// The moc include below is needed because TrayIconTest declares Q_OBJECT inside this file.
QTEST_MAIN(TrayIconTest)
#include "tray_icon_test.moc"
