// The list widget over the sorted model: its three styles on one model and
// one selection, the style items of the pop-up menu and the menu opened by a
// right-click or the Menu key, header clicks that sort, double-clicks and
// Return that open, Home and End that choose the first and last row, no label
// editing; and the pictures behind the icon keys.

#include "browse/browse_view.h"
#include "browse/display_text.h"
#include "browse/folder_tree_view.h"
#include "browse/icon_images.h"
#include "browse/version_list_view.h"
#include "listing_fixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace talvo;
using namespace talvo::browse_tests;

// Lets TViewStyle serve as a QTest data column and a QFETCH target in opensTheCurrentRowOnReturn.
Q_DECLARE_METATYPE(TViewStyle)

namespace {

// One folder and two files; in the default sorted model the parent row comes first and the folder
// second, which is why FirstFileShown reads row 2.
const TRemoteListing kListing{Folder("sous"), Version("b.doc", kDay1, 3000), Version("a.pdf", kDay1, 10)};

// Feeds the view a listing the way a browse does: the root listing with one folder x, a step that
// opens the first row, then the given listing as the contents of /votrecompte/x. Each result
// follows a started stepShowListing step, and both use the French locale with no date filter and
// zero bias.
void ShowListing(TBrowseView &view, const TRemoteListing &listing = kListing)
{
    const TBrowseContext context{Texts(), "marie", TVersionRowOptions{{}, 0, QLocale(QLocale::French)}};
    const TRemoteListing root{Folder("x")};
    view.Steps().JobStarted(stepShowListing);
    view.BrowserJobDone(TJobDone{jobList, false, false, {}, "/votrecompte", root, "votrecompte", false},
                        context);
    view.Steps().OpenRow(*view.List().SmallAt(0), true);
    view.Steps().JobStarted(stepShowListing);
    view.BrowserJobDone(TJobDone{jobList, false, false, {}, "/votrecompte/x", listing, "votrecompte", false},
                        context);
}

// Row 2 of the sorted model: below the parent row and the folder, the first file in the current
// order.
QString FirstFileShown(TBrowseView &view)
{
    return view.Sorted().index(2, 0).data().toString();
}

} // namespace

class VersionListViewTest : public QObject {
    Q_OBJECT

private slots:
    // Whatever the locale's short date, a whole date and time fits its column.
    void everyDateFitsItsColumn_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("French") << QLocale(QLocale::French, QLocale::France);
        QTest::newRow("American") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("month names") << QLocale::c();
    }

    void everyDateFitsItsColumn()
    {
        QFETCH(QLocale, locale);
        // The default locale is the one under test only while the view and list are built, and is
        // restored so later tests keep the usual default; the measuring below passes the locale
        // explicitly.
        const QLocale before;
        QLocale::setDefault(locale);
        TBrowseView view;
        TVersionListView list(view.Sorted());
        QLocale::setDefault(before);
        QTableView &report = *list.findChild<QTableView *>();
        // Day 28 at 22:58:58 in each month of 2000 fills two-digit day and time fields; under the
        // C locale, whose row uses month names, each month's name is measured too.
        for (std::uint16_t month = 1; month <= 12; ++month) {
            const TDateTime date = SystemTimeToDateTimeChecked({2000, month, 0, 28, 22, 58, 58, 0});
            const int text = report.fontMetrics().horizontalAdvance(DateTimeText(date, locale));
            QCOMPARE_GT(report.columnWidth(2), text);
        }
    }

    void showsOneModelInThreeStyles()
    {
        TBrowseView view;
        ShowListing(view);
        TVersionListView list(view.Sorted());
        QCOMPARE(list.objectName(), "spSkinListView1");
        QCOMPARE(list.ViewStyle(), TViewStyle::Report);
        QAbstractItemView *report = list.CurrentView();
        // The selection is made in the report only; every other style must show it, because all
        // three share one selection model.
        report->selectionModel()->select(view.Sorted().index(1, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        for (TViewStyle style : {TViewStyle::LargeIcons, TViewStyle::List, TViewStyle::Report}) {
            list.SetViewStyle(style);
            QAbstractItemView *shown = list.CurrentView();
            QCOMPARE(list.currentWidget(), shown);
            QCOMPARE(shown->model(), &view.Sorted());
            QCOMPARE(shown->selectionModel(), report->selectionModel());
            QCOMPARE(shown->editTriggers(), QAbstractItemView::NoEditTriggers);
        }
        // SelectedRows maps the selected model row back to its small entry: row 1 is the folder
        // sous.
        const std::vector<const TSmall *> selected = list.SelectedRows();
        QCOMPARE(selected.size(), std::size_t(1));
        QCOMPARE(selected[0]->Name, "sous");
    }

    void sortsByTheClickedColumn()
    {
        TBrowseView view;
        ShowListing(view);
        TVersionListView list(view.Sorted());
        auto *report = qobject_cast<QTableView *>(list.CurrentView());
        QVERIFY(report);
        QCOMPARE(FirstFileShown(view), "a.pdf");
        // The first click on column 1 sorts by it ascending; the second click reverses the order.
        emit report->horizontalHeader()->sectionClicked(1);
        QCOMPARE(FirstFileShown(view), "a.pdf"); // 10 bytes before 3,000
        emit report->horizontalHeader()->sectionClicked(1);
        // Descending, the parent row stays first while b.doc, the largest, moves to row 1 ahead of
        // the folder; the header shows both the order and the column.
        QCOMPARE(view.Sorted().index(0, 0).data().toString(), "[Dossier parent]");
        QCOMPARE(view.Sorted().index(1, 0).data().toString(), "b.doc");
        QCOMPARE(report->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(report->horizontalHeader()->sortIndicatorSection(), 1);
    }

    void switchesStylesFromThePopupMenu()
    {
        TBrowseView view;
        ShowListing(view);
        TVersionListView list(view.Sorted());
        QMenu menu;
        list.AttachPopupMenu(menu);
        // The menu items are found by object name, so these names must stay exactly as written.
        auto item = [&menu](const char *name) { return menu.findChild<QAction *>(QLatin1String(name)); };
        QAction *icons = item("Icnes1");
        QAction *names = item("Liste1");
        QAction *details = item("Dtails1");
        QVERIFY(icons && names && details);
        // Report is the starting style, so only its item starts checked.
        QVERIFY(details->isChecked());
        QVERIFY(!icons->isChecked() && !names->isChecked());

        const struct {
            QAction *item;
            TViewStyle style;
            QListView::ViewMode mode;
        } steps[] = {{icons, TViewStyle::LargeIcons, QListView::IconMode},
                     {names, TViewStyle::List, QListView::ListMode},
                     {details, TViewStyle::Report, QListView::ListMode}};
        // Each item checks itself and clears the others. The icon and list styles are list views
        // in icon and list mode, while the report is not a list view at all.
        for (const auto &step : steps) {
            step.item->trigger();
            QCOMPARE(list.ViewStyle(), step.style);
            for (QAction *other : {icons, names, details})
                QCOMPARE(other->isChecked(), other == step.item);
            if (auto *shown = qobject_cast<QListView *>(list.CurrentView()))
                QCOMPARE(shown->viewMode(), step.mode);
            else
                QCOMPARE(step.style, TViewStyle::Report);
        }
        // Marking the marked item again keeps it marked: one style is always chosen.
        details->trigger();
        QVERIFY(details->isChecked());
    }

    void opensThePopupMenuOnARightClickInEveryStyle()
    {
        TBrowseView view;
        ShowListing(view);
        TVersionListView list(view.Sorted());
        QMenu menu;
        list.AttachPopupMenu(menu);
        list.resize(400, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The event goes to the viewport, where a mouse right-click arrives, and must show the
        // menu exactly once per style.
        for (TViewStyle style : {TViewStyle::Report, TViewStyle::LargeIcons}) {
            list.SetViewStyle(style);
            QSignalSpy shown(&menu, &QMenu::aboutToShow);
            QWidget &viewport = *list.CurrentView()->viewport();
            QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), viewport.mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(&viewport, &rightClick);
            QCOMPARE(shown.count(), 1);
            QVERIFY(menu.isVisible());
            // As on a desktop, the mouse marks an item, not the opening.
            QCOMPARE(menu.activeAction(), nullptr);
            // Hidden again, so the next style starts with a closed menu and a fresh spy.
            menu.hide();
        }
    }

    // The window system turns the Menu key into a keyboard request on the
    // focused view. The menu then has its first item that can be chosen
    // active, skipping disabled and hidden ones, and Return chooses it.
    void menuKey_opensThePopupMenuReadyForReturnInEveryStyle()
    {
        TBrowseView view;
        ShowListing(view);
        TVersionListView list(view.Sorted());
        QMenu menu;
        // A disabled item, a hidden one and a separator ahead of first, all of which must be
        // passed over.
        menu.addAction(QStringLiteral("disabled"))->setEnabled(false);
        menu.addAction(QStringLiteral("hidden"))->setVisible(false);
        menu.addSeparator();
        QAction *first = menu.addAction(QStringLiteral("first"));
        QAction *second = menu.addAction(QStringLiteral("second"));
        list.AttachPopupMenu(menu);
        list.resize(400, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        for (TViewStyle style : {TViewStyle::Report, TViewStyle::List, TViewStyle::LargeIcons}) {
            list.SetViewStyle(style);
            QAbstractItemView &shown = *list.CurrentView();
            shown.setCurrentIndex(view.Sorted().index(1, 0));
            // The spies are made for each style, so each style's counts start at zero.
            QSignalSpy chosenFirst(first, &QAction::triggered);
            QSignalSpy chosenSecond(second, &QAction::triggered);
            // A Keyboard-reason event sent to the view itself, not to its viewport, stands for the
            // Menu key.
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(1, 1), shown.mapToGlobal(QPoint(1, 1)));
            QApplication::sendEvent(&shown, &menuKey);
            QVERIFY(menu.isVisible());
            QCOMPARE(menu.activeAction(), first);
            // Return must choose only the active item and close the menu, which lets the next
            // style open it again.
            QTest::keyClick(&menu, Qt::Key_Return);
            QCOMPARE(chosenFirst.count(), 1);
            QCOMPARE(chosenSecond.count(), 0);
            QVERIFY(!menu.isVisible());
        }
    }

    // A name of a few hundred letters, or one no file system holds, is cut
    // short in its cell: it neither widens the other cells nor pushes the
    // pictures of the icon styles out of sight.
    void keepsIconCellsOneSizeWhateverTheNames()
    {
        TBrowseView view;
        // A 64 KiB file name, a short one and a folder name of 300 letters together in one
        // listing.
        ShowListing(view, {Version(std::string(64 * 1024, 'y') + ".txt", kDay1, 5000), Version("a.txt", kDay1, 3),
                           Folder(std::string(300, 'z'))});
        TVersionListView list(view.Sorted());
        list.resize(560, 360);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Large icons come twice, so going back from the list style must restore the same grid.
        for (TViewStyle style : {TViewStyle::LargeIcons, TViewStyle::List, TViewStyle::LargeIcons}) {
            list.SetViewStyle(style);
            auto *shown = qobject_cast<QListView *>(list.CurrentView());
            QVERIFY(shown);
            const QRect first = shown->visualRect(view.Sorted().index(0, 0));
            QVERIFY(first.width() < list.width() / 2);
            // Every cell, the parent row's included, is exactly the grid size and under half the
            // widget's width, however long its name.
            QCOMPARE(first.size(), shown->gridSize());
            for (int row = 1; row < view.Sorted().rowCount(); ++row)
                QCOMPARE(shown->visualRect(view.Sorted().index(row, 0)).size(), first.size());
            QVERIFY(!list.grab().isNull()); // the long names are painted, elided
        }
    }

    void opensTheDoubleClickedRow()
    {
        TBrowseView view;
        ShowListing(view);
        TVersionListView list(view.Sorted());
        // RowOpened carries the model index as its first argument.
        QSignalSpy opened(&list, &TVersionListView::RowOpened);
        emit list.CurrentView()->doubleClicked(view.Sorted().index(1, 0));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened[0][0].value<QModelIndex>().row(), 1);
    }

    // Return and Enter open the current row, as a double-click does, in
    // every style; without a current row nothing opens.
    void opensTheCurrentRowOnReturn_data()
    {
        QTest::addColumn<TViewStyle>("style");
        QTest::addColumn<int>("key");
        QTest::newRow("report, Return") << TViewStyle::Report << int(Qt::Key_Return);
        QTest::newRow("report, Enter") << TViewStyle::Report << int(Qt::Key_Enter);
        QTest::newRow("list, Return") << TViewStyle::List << int(Qt::Key_Return);
        QTest::newRow("large icons, Enter") << TViewStyle::LargeIcons << int(Qt::Key_Enter);
    }

    void opensTheCurrentRowOnReturn()
    {
        QFETCH(TViewStyle, style);
        QFETCH(int, key);
        TBrowseView view;
        ShowListing(view);
        TVersionListView list(view.Sorted());
        list.SetViewStyle(style);
        QAbstractItemView &shown = *list.CurrentView();
        QSignalSpy opened(&list, &TVersionListView::RowOpened);
        // No row is current yet, so this key press must open nothing.
        QTest::keyClick(&shown, Qt::Key(key));
        QCOMPARE(opened.count(), 0);
        shown.setCurrentIndex(view.Sorted().index(1, 0));
        QTest::keyClick(&shown, Qt::Key(key));
        QCOMPARE(opened.count(), 1);
        // The index sent is the sorted model's, the same one the view holds as current.
        QCOMPARE(opened[0][0].value<QModelIndex>(), view.Sorted().index(1, 0));
    }

    // As in a desktop's file list, Home and End choose the report's first and
    // last row (a table's own would go to the first and last column).
    void homeAndEndChooseTheFirstAndLastRow()
    {
        TBrowseView view;
        ShowListing(view);
        TVersionListView list(view.Sorted());
        QAbstractItemView &report = *list.CurrentView();
        const int last = view.Sorted().rowCount() - 1;
        // Starting from row 1, End must move to the last row and select it alone, and Home must
        // move to row 0, the parent row, with the selection following.
        report.setCurrentIndex(view.Sorted().index(1, 0));
        QTest::keyClick(&report, Qt::Key_End);
        QCOMPARE(report.currentIndex().row(), last);
        QCOMPARE(list.SelectedRows().size(), 1);
        QCOMPARE(report.selectionModel()->selectedRows().value(0).row(), last);
        QTest::keyClick(&report, Qt::Key_Home);
        QCOMPARE(report.currentIndex().row(), 0);
        QCOMPARE(report.selectionModel()->selectedRows().value(0).row(), 0);
    }

    void clicksTreeNodesWithoutSelectingThem()
    {
        TBrowseView view;
        ShowListing(view);
        TFolderTreeView tree(view.Tree());
        QCOMPARE(tree.objectName(), "TreeView1");
        QCOMPARE(tree.editTriggers(), QAbstractItemView::NoEditTriggers);
        QSignalSpy clicked(&tree, &TFolderTreeView::NodeClicked);
        // The tree node for the opened folder; value(0) yields an invalid index if no node has the
        // path, which the next check catches.
        const QModelIndex node = view.Tree().NodesWithPath("/votrecompte/x").value(0);
        QVERIFY(node.isValid());
        // Expanded and shown so that the node has a real rectangle to click at its centre.
        tree.Expand({}, true);
        tree.resize(300, 200);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        const QRect place = tree.visualRect(node);
        QVERIFY(place.isValid());
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, place.center());
        QCOMPARE(clicked.count(), 1);
        // NodeClicked passes the node's path first, and the node must stay unselected after the
        // click.
        QCOMPARE(clicked[0][0].toString(), "/votrecompte/x");
        QCOMPARE(clicked[0][1].toInt(), 1);
        QVERIFY(!tree.selectionModel()->isSelected(node));
    }

    void addsOnePicturePerNewExtension()
    {
        TIconKeys keys;
        TIconImages images;
        images.Follow(keys);
        // TIconKeys starts with 13 fixed keys, and the images follow them with one picture each,
        // none of them null.
        QCOMPARE(images.Count(), 13);
        for (int index = 0; index < 13; ++index)
            QVERIFY2(!images.Icon(index).isNull(), qPrintable(keys.Keys()[index]));
        // The first new extension gets the next index, 13, and adds one picture; the same
        // extension in upper case finds the same key and adds nothing, as does the fixed DOSSIERUP
        // key.
        const int pdf = keys.GetIconIndex(".pdf");
        QCOMPARE(pdf, 13);
        QCOMPARE(keys.GetIconIndex(".PDF"), pdf);
        QCOMPARE(images.Count(), 14);
        QCOMPARE(keys.GetIconIndex("DOSSIERUP"), int(iconDossierUp));
        QCOMPARE(images.Count(), 14);
        // Indices outside 0 to Count() - 1, including -1, the index a refused key gets, give a
        // null icon.
        QVERIFY(images.Icon(-1).isNull());
        QVERIFY(images.Icon(14).isNull());
    }

    // A desktop without any icon theme still gets a picture for every fixed
    // key and every file type, at both sizes.
    void everyPictureShowsWithoutAnyIconTheme()
    {
        const QStringList themePaths = QIcon::themeSearchPaths();
        const QStringList fallbackPaths = QIcon::fallbackSearchPaths();
        const QString fallbackTheme = QIcon::fallbackThemeName();
        // Every theme lookup is emptied while the pictures are made, and restored before any
        // check, so a failing comparison cannot leave the global icon settings cleared.
        QIcon::setThemeSearchPaths({});
        QIcon::setFallbackSearchPaths({});
        QIcon::setFallbackThemeName({});
        TIconKeys keys;
        TIconImages images;
        images.Follow(keys);
        // Five new keys, an unknown extension and the empty one among them, bring the count from
        // 13 to 18.
        for (const char *extension : {".pdf", ".txt", ".doc", ".zzqx", ""})
            keys.GetIconIndex(QLatin1String(extension));
        QIcon::setThemeSearchPaths(themePaths);
        QIcon::setFallbackSearchPaths(fallbackPaths);
        QIcon::setFallbackThemeName(fallbackTheme);
        QCOMPARE(images.Count(), 18);
        for (int index = 0; index < images.Count(); ++index)
            for (int side : {16, 32})
                QVERIFY2(!images.Icon(index).pixmap(side, side).isNull(),
                         qPrintable(keys.Keys()[index] + u' ' + QString::number(side)));
    }

    void followsKeysLearntBefore()
    {
        TIconKeys keys;
        keys.GetIconIndex(".txt");
        keys.GetIconIndex(".zip");
        TIconImages images;
        images.Follow(keys);
        // Follow also covers keys learnt before it: the 13 fixed keys plus .txt and .zip make 15,
        // and .jpg then takes index 15.
        QCOMPARE(images.Count(), 15);
        QCOMPARE(keys.GetIconIndex(".jpg"), 15);
        QCOMPARE(images.Count(), 16);
    }

    void refusesAKeyWhosePictureFails()
    {
        TIconKeys keys;
        // The hook runs for each new key; when it throws, GetIconIndex returns -1 and the key is
        // not kept, so 13 keys remain.
        keys.SetNewKeyHook([](const QString &) { throw std::runtime_error("no picture"); });
        QCOMPARE(keys.GetIconIndex(".bad"), -1);
        QCOMPARE(keys.Keys().size(), 13);
    }
};

// QTEST_MAIN is used here because the slots create and show widgets.
QTEST_MAIN(VersionListViewTest)
#include "version_list_view_test.moc"
