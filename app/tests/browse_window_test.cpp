// The browsing view inside the main window against the real sshd test peer:
// the listing after connecting, a folder entered by a double-click or by
// Return, the way back through the parent row, a folder reached through the
// tree, the dated versions of a file numbered in the list, and the list's
// menu opened by the Menu key.
#include "shell_fixture.h"
#include "shown_list.h"

#include "browse/folder_tree.h"
#include "browse/folder_tree_view.h"
#include "browse/version_list_view.h"
#include "shell/form_sftp.h"

#include "catalogue/global_messages.h"
#include "dates/date_time.h"
#include "test_peers.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <fstream>

using namespace talvo;
using namespace talvo::testing_support;

namespace {

// Bounds only: every wait ends on the awaited signal.
constexpr int kSignalWaitMs = 60000;

// Three dated versions of one file, oldest first, and one of another.
const std::vector<std::pair<TDateTime, std::string>> kVersions{
    {45000.25, "rapport.doc"}, {45001.5, "rapport.doc"}, {45002.75, "rapport.doc"}, {45003.0, "notes.txt"}};

void MakeAccountTree(const TTestServers &servers)
{
    const std::filesystem::path account = servers.chroot / "votrecompte";
    const std::filesystem::path travail = account / "Travail";
    std::filesystem::create_directories(travail / "sous");
    for (const auto &[date, name] : kVersions)
        std::ofstream(travail / ("DATET" + DateToHex(date).toStdString() + "-" + name + ".fic")) << name;
    for (const std::filesystem::path &made : {travail, travail / "sous"})
        GiveToAccount(servers, made);
}

struct TShownRow {
    QString name;
    QString version;
    bool operator==(const TShownRow &) const = default;
};

QList<TShownRow> ShownRows(TFormSFTP &window)
{
    const QAbstractItemModel &model = *window.List().CurrentView()->model();
    QList<TShownRow> rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.append({model.index(row, 0).data().toString(), model.index(row, 3).data().toString()});
    return rows;
}

// Double-clicks the row captioned `name` in the shown list.
void OpenRow(TFormSFTP &window, const QString &name)
{
    QAbstractItemView &view = *window.List().CurrentView();
    const int row = ShownNames(window).indexOf(name);
    QVERIFY2(row >= 0, qPrintable(name));
    const QPoint place = view.visualRect(view.model()->index(row, 0)).center();
    // A double-click is a press, a release, then the second press.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, place);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, place);
}

// Clicks the tree node whose remote path is `path`.
void ClickNode(TFormSFTP &window, const QString &path)
{
    TFolderTreeView &tree = window.Tree();
    const QModelIndexList nodes = tree.model()->match(tree.model()->index(0, 0), TFolderTree::PathRole, path, 1,
                                                      Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY2(nodes.size() == 1, qPrintable(path));
    tree.scrollTo(nodes[0]);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(nodes[0]).center());
}

// Moves the list's current row to the one captioned `name`, as the arrow
// keys do, and presses Return.
void PressReturnOn(TFormSFTP &window, const QString &name)
{
    QAbstractItemView &view = *window.List().CurrentView();
    const int row = ShownNames(window).indexOf(name);
    QVERIFY2(row >= 0, qPrintable(name));
    view.setFocus();
    view.setCurrentIndex(view.model()->index(row, 0));
    QTest::keyClick(&view, Qt::Key_Return);
}

// The two ways of opening a row of the list.
enum class TOpenWay { DoubleClick, Return };

void AddOpenWays()
{
    QTest::addColumn<TOpenWay>("way");
    QTest::newRow("double-click") << TOpenWay::DoubleClick;
    QTest::newRow("Return") << TOpenWay::Return;
}

void Open(TFormSFTP &window, const QString &name, TOpenWay way)
{
    if (way == TOpenWay::DoubleClick)
        OpenRow(window, name);
    else
        PressReturnOn(window, name);
}

// The window system turns the Menu key into this request on the focused view.
void PressMenuKey(QAbstractItemView &view)
{
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(1, 1), view.mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(&view, &request);
}

QString ActiveItem(const QMenu &menu)
{
    return menu.activeAction() ? menu.activeAction()->objectName() : QString();
}

} // namespace

Q_DECLARE_METATYPE(TOpenWay)

class BrowseWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        peers_ = TShellFixture::StartServers();
        if (!peers_)
            QSKIP("the test sshd needs root");
        MakeAccountTree(peers_->Servers());
    }

    void cleanupTestCase() { peers_.reset(); }

    void init()
    {
        fixture_ = std::make_unique<TShellFixture>();
        fixture_->UseServer(peers_->Servers());
    }

    void connect_showsTheAccountRoot()
    {
        TFormSFTP window(fixture_->Environment(), {QStringLiteral("explorer")});
        window.show();
        QSignalSpy shown(&window, &TFormSFTP::ListingShown);
        window.ConnectCommand();
        QVERIFY(shown.wait(kSignalWaitMs));
        QCOMPARE(PathBox(window), QStringLiteral("/"));
        // No parent row, no "_log", no versions at the root; "_share" by its display name.
        QCOMPARE(ShownNames(window), (QStringList{Messages()->strsPartage, QStringLiteral("Travail")}));
        const QAbstractItemModel &tree = *window.Tree().model();
        QCOMPARE(tree.rowCount(), 1);
        QCOMPARE(tree.index(0, 0).data().toString(), QString::fromStdString(peers_->Servers().user));
        QCOMPARE(tree.rowCount(tree.index(0, 0)), 2);
        QCOMPARE(window.PendingStep(), 0);
        QVERIFY(window.List().CurrentView()->model()->headerData(0, Qt::Horizontal).toString() ==
                QStringLiteral("Nom"));
    }

    // A double-click, or Return on the current row, enters a folder row and
    // the parent row leads back.
    void openRow_entersAndParentRowReturns_data() { AddOpenWays(); }
    void openRow_entersAndParentRowReturns()
    {
        QFETCH(TOpenWay, way);
        TFormSFTP window(fixture_->Environment(), {QStringLiteral("explorer")});
        window.show();
        QSignalSpy shown(&window, &TFormSFTP::ListingShown);
        window.ConnectCommand();
        QVERIFY(shown.wait(kSignalWaitMs));

        Open(window, QStringLiteral("Travail"), way);
        QVERIFY(shown.wait(kSignalWaitMs));
        QCOMPARE(PathBox(window), QStringLiteral("/Travail"));
        const QString parent = Messages()->strsDossierParent;
        // The parent row first, the folder, then one numbered row per version.
        QCOMPARE(ShownRows(window), (QList<TShownRow>{{parent, {}},
                                                      {QStringLiteral("sous"), {}},
                                                      {QStringLiteral("notes.txt"), QStringLiteral("1")},
                                                      {QStringLiteral("rapport.doc"), QStringLiteral("1")},
                                                      {QStringLiteral("rapport.doc"), QStringLiteral("2")},
                                                      {QStringLiteral("rapport.doc"), QStringLiteral("3")}}));
        // The entered folder's sub-folder joined the tree.
        QCOMPARE(window.Tree().model()->match(window.Tree().model()->index(0, 0), TFolderTree::PathRole,
                                              QStringLiteral("/votrecompte/Travail/sous"), 1,
                                              Qt::MatchExactly | Qt::MatchRecursive)
                     .size(),
                 1);

        Open(window, parent, way);
        QVERIFY(shown.wait(kSignalWaitMs));
        QCOMPARE(PathBox(window), QStringLiteral("/"));
        QVERIFY(!ShownNames(window).contains(parent));
    }

    // The list's menu opened by the Menu key has its first item that can be
    // chosen active, once its items follow the selection: "Récupérer" with a
    // row selected; without one the disabled restore items are passed over.
    void menuKey_activatesTheFirstChoosableItem()
    {
        TFormSFTP window(fixture_->Environment(), {QStringLiteral("explorer")});
        QVERIFY(ConnectAndOpenTravail(window));
        QAbstractItemView &view = *window.List().CurrentView();
        QMenu &menu = *window.Menus().list;
        const QModelIndex notes = view.model()->index(ShownNames(window).indexOf(QStringLiteral("notes.txt")), 0);
        view.setFocus();
        view.selectionModel()->setCurrentIndex(notes, QItemSelectionModel::Clear);
        PressMenuKey(view);
        QVERIFY(menu.isVisible());
        QCOMPARE(ActiveItem(menu), QStringLiteral("Supprimer1"));
        menu.hide();

        view.selectionModel()->select(notes, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        PressMenuKey(view);
        QVERIFY(menu.isVisible());
        QCOMPARE(ActiveItem(menu), QStringLiteral("Rcuprer1"));
        menu.hide();
    }

    // A version row opens nothing: no job starts, the listing stays.
    void openVersion_startsNothing_data() { AddOpenWays(); }
    void openVersion_startsNothing()
    {
        QFETCH(TOpenWay, way);
        TFormSFTP window(fixture_->Environment(), {QStringLiteral("explorer")});
        window.show();
        QSignalSpy shown(&window, &TFormSFTP::ListingShown);
        window.ConnectCommand();
        QVERIFY(shown.wait(kSignalWaitMs));
        OpenRow(window, QStringLiteral("Travail"));
        QVERIFY(shown.wait(kSignalWaitMs));
        Open(window, QStringLiteral("notes.txt"), way);
        QCOMPARE(window.PendingStep(), 0);
        QVERIFY(window.Browser()->Idle());
        QCOMPARE(PathBox(window), QStringLiteral("/Travail"));
    }

    void treeClick_goesToTheNodesFolder()
    {
        TFormSFTP window(fixture_->Environment(), {QStringLiteral("explorer")});
        window.show();
        QSignalSpy shown(&window, &TFormSFTP::ListingShown);
        window.ConnectCommand();
        QVERIFY(shown.wait(kSignalWaitMs));
        OpenRow(window, QStringLiteral("Travail"));
        QVERIFY(shown.wait(kSignalWaitMs));

        ClickNode(window, QStringLiteral("/votrecompte/Travail/sous"));
        QVERIFY(shown.wait(kSignalWaitMs));
        QCOMPARE(PathBox(window), QStringLiteral("/Travail/sous"));
        // Two steps below the root: the parent row is shown, and leads up one.
        QCOMPARE(ShownNames(window), QStringList{Messages()->strsDossierParent});

        ClickNode(window, QStringLiteral("/votrecompte"));
        QVERIFY(shown.wait(kSignalWaitMs));
        QCOMPARE(PathBox(window), QStringLiteral("/"));
        QCOMPARE(ShownNames(window), (QStringList{Messages()->strsPartage, QStringLiteral("Travail")}));
    }

    // Every folder row, version row and tree node shows a picture, on a
    // desktop whose default icon theme has almost none.
    void rowsAndNodes_showAPicture()
    {
        TFormSFTP window(fixture_->Environment(), {QStringLiteral("explorer")});
        QVERIFY(ConnectAndOpenTravail(window));
        const QAbstractItemModel &list = *window.List().CurrentView()->model();
        QCOMPARE(list.rowCount(), 6);
        for (int row = 0; row < list.rowCount(); ++row) {
            const auto picture = qvariant_cast<QIcon>(list.index(row, 0).data(Qt::DecorationRole));
            QVERIFY2(!picture.pixmap(16, 16).isNull(), qPrintable(list.index(row, 0).data().toString()));
        }
        const QAbstractItemModel &tree = *window.Tree().model();
        QModelIndexList nodes{tree.index(0, 0)};
        for (int next = 0; next < nodes.size(); ++next) {
            const QModelIndex node = nodes[next];
            const auto picture = qvariant_cast<QIcon>(node.data(Qt::DecorationRole));
            QVERIFY2(!picture.pixmap(16, 16).isNull(), qPrintable(node.data().toString()));
            for (int child = 0; child < tree.rowCount(node); ++child)
                nodes << tree.index(child, 0, node);
        }
        QCOMPARE(nodes.size(), 4);
    }

    // The loading panel ("Chargement en cours") stays until the first
    // listing, which puts the status panel in its place.
    void listing_replacesTheLoadingPanel()
    {
        TFormSFTP window(fixture_->Environment(), {QStringLiteral("explorer")});
        window.show();
        auto *loading = window.findChild<QWidget *>(QStringLiteral("spSkinPanel6"));
        auto *status = window.findChild<QWidget *>(QStringLiteral("spSkinPanel5"));
        QVERIFY(loading->isVisible());
        QVERIFY(!status->isVisible());
        QSignalSpy shown(&window, &TFormSFTP::ListingShown);
        window.ConnectCommand();
        QVERIFY(shown.wait(kSignalWaitMs));
        QVERIFY(!loading->isVisible());
        QVERIFY(status->isVisible());
    }

    // A listing sorts by "Nom"; the window shown again forgets the sort
    // column, so the next click on "Nom" sorts ascending instead of
    // reversing.
    void show_forgetsTheSortColumn()
    {
        TFormSFTP window(fixture_->Environment(), {QStringLiteral("explorer")});
        QVERIFY(ConnectAndOpenTravail(window));
        const QStringList ascending = ShownNames(window);
        auto *report = qobject_cast<QTableView *>(window.List().CurrentView());
        QVERIFY(report);
        QHeaderView &header = *report->horizontalHeader();
        const auto clickName = [&header] {
            QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                              QPoint(header.sectionViewportPosition(0) + 10, header.height() / 2));
        };

        clickName(); // the same column again: reversed
        QVERIFY(ShownNames(window) != ascending);
        clickName();
        QCOMPARE(ShownNames(window), ascending);

        window.hide();
        window.show();
        QCOMPARE(header.sortIndicatorSection(), -1);
        clickName();
        QCOMPARE(ShownNames(window), ascending);
    }

private:
    // Shows the window, connects and enters "Travail"; false when a listing
    // does not come.
    static bool ConnectAndOpenTravail(TFormSFTP &window)
    {
        window.show();
        QSignalSpy shown(&window, &TFormSFTP::ListingShown);
        window.ConnectCommand();
        if (!shown.wait(kSignalWaitMs))
            return false;
        OpenRow(window, QStringLiteral("Travail"));
        return shown.wait(kSignalWaitMs);
    }

    std::unique_ptr<TTestPeers> peers_;
    std::unique_ptr<TShellFixture> fixture_;
};

QTEST_MAIN(BrowseWindowTest)
#include "browse_window_test.moc"
