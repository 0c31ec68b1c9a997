// The completion step end to end: a listing fills the sorted list and the
// tree, the path box and the nodes to expand; the sort proxy keeps the parent
// row first on every column in both directions.

#include "browse/browse_view.h"
#include "listing_fixture.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace talvo;
using namespace talvo::browse_tests;

namespace {

// The locale the version rows are written in; the expected captions and size texts below are
// French.
const QLocale kFrench(QLocale::French, QLocale::France);

// An empty filter and a bias of 0 make each version's UTC date equal its local one, so the dates
// in the listings are used as they stand.
TBrowseContext Context()
{
    return TBrowseContext{Texts(), QStringLiteral("marie@example.net"), TVersionRowOptions{{}, 0, kFrench}};
}

// One completion step with the listing of `dir`, the machine at `step`.
TJobDoneOutcome Complete(TBrowseView &view, int step, const QString &dir, const TRemoteListing &entries,
                         bool treeUpdated = false)
{
    // The completion is taken as belonging to this step; at stepShowListing the listing fills the
    // list and the tree.
    view.Steps().JobStarted(step);
    // Every completion here reports a successful list job in `dir`; treeUpdated is passed through
    // to test the tree skip.
    const TJobDone done{jobList, false, false, {}, dir, entries, QStringLiteral("votrecompte"), treeUpdated};
    return view.BrowserJobDone(done, Context());
}

// The account root first (it sets the root path), then `dir` one level below.
TJobDoneOutcome ShowBelowRoot(TBrowseView &view, const QString &dir, const TRemoteListing &entries)
{
    // The first listing of a fresh view sets the root path; OpenNode with depth 1 then makes `dir`
    // one level below it, so its listing gets a parent row.
    Complete(view, stepShowListing, "/votrecompte", {});
    view.Steps().OpenNode(dir, 1, true);
    return Complete(view, stepShowListing, dir, entries);
}

// The display text of each row of one column, in the order the model shows them, so it reads the
// sort proxy's order.
QStringList ShownColumn(const QAbstractItemModel &model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

// ".", ".." and "_log" are not listed, nor is the version row of racine.txt at the root, so only
// two rows remain: "_share" under its service caption and "Travail".
const TRemoteListing kRoot{Folder("."),      Folder(".."),      Folder("_log"),
                           Folder("_share"), Folder("Travail"), Version("racine.txt", kDay1, 5)};

// Listed out of order: two versions of a.doc, the older one of 2048 bytes, and a photos box.
// Sorted by name the box's caption and "sous" come before the files; 10 bytes show as "1 ko", 2048
// as "2 ko" and 3000 as "3 ko", and the older a.doc gets version 1.
const TRemoteListing kTask{Folder("sous", kFolderTime + 60), Version("b.doc", kDay1 + 2, 3000),
                           Version("a.doc", kDay1 + 1, 10), Version("a.doc", kDay1, 2048),
                           Folder("0spec__photos__box")};

} // namespace

class BrowseViewTest : public QObject {
    Q_OBJECT

private slots:
    // The testers check the list and proxy for model consistency while the listing fills them.
    void showsTheAccountRoot()
    {
        TBrowseView view;
        QAbstractItemModelTester listTester(&view.List(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester sortTester(&view.Sorted(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        // At the root the path box shows "/", the whole tree is expanded and the machine goes back
        // to idle.
        const TJobDoneOutcome outcome = Complete(view, stepShowListing, "/votrecompte", kRoot);
        QCOMPARE(outcome.PathText, std::optional<QString>("/"));
        QVERIFY(outcome.ExpandWholeTree);
        QCOMPARE(view.RootPath(), "/votrecompte");
        // No parent row, no "_log", no version rows at the root.
        QCOMPARE(ShownColumn(view.Sorted(), 0), (QStringList{"Disque en ligne", "Travail"}));
        // The login node holds exactly the two listed folders; "_log" is not in the tree either.
        QCOMPARE(view.Tree().Model().rowCount(view.Tree().Model().index(0, 0)), 2);
        QCOMPARE(view.Steps().PendingStep(), int(stepIdle));
    }

    void showsATaskFolderSorted()
    {
        TBrowseView view;
        QAbstractItemModelTester sortTester(&view.Sorted(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        Complete(view, stepShowListing, "/votrecompte", kRoot);
        // Row 1 of the unsorted list is "Travail", in listing order after "_share"; opening it
        // sets the depth the next listing needs for a parent row.
        view.Steps().OpenRow(*view.List().SmallAt(1), true);
        const TJobDoneOutcome outcome = Complete(view, stepShowListing, "/votrecompte/Travail", kTask);
        // The path box shows the folder relative to the root, and only that folder's node is to be
        // expanded.
        QCOMPARE(outcome.PathText, std::optional<QString>("/Travail"));
        QCOMPARE(outcome.ExpandNodes.size(), 1);
        QCOMPARE(TFolderTree::PathOf(outcome.ExpandNodes[0]), "/votrecompte/Travail");
        QCOMPARE(ShownColumn(view.Sorted(), 0),
                 (QStringList{"[Dossier parent]", "Mes photos", "sous", "a.doc", "a.doc", "b.doc"}));
        QCOMPARE(ShownColumn(view.Sorted(), 1), (QStringList{"", "", "", "2 ko", "1 ko", "3 ko"}));
        QCOMPARE(ShownColumn(view.Sorted(), 3), (QStringList{"", "", "", "1", "2", "1"}));
        // SmallAt maps a proxy index back to the row's data, here the parent row at the top.
        const TSmall *parent = view.Sorted().SmallAt(view.Sorted().index(0, 0));
        QVERIFY(parent && parent->IsParentRow());
    }

    // The view starts sorted by name ascending. A click on another column sorts it ascending and a
    // second click on the same column reverses it, so one click on the name column gives
    // descending order; in descending orders the files come before the folders, and the parent row
    // stays first in every case.
    void keepsTheParentRowFirstOnEveryColumn_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("size") << QList<int>{1}
                              << QStringList{
                                     "[Dossier parent]", "Mes photos", "sous", "a.doc", "a.doc", "b.doc"};
        QTest::newRow("size twice") << QList<int>{1, 1}
                                    << QStringList{"[Dossier parent]", "b.doc", "a.doc", "a.doc", "sous",
                                                   "Mes photos"};
        QTest::newRow("name again") << QList<int>{0}
                                    << QStringList{"[Dossier parent]", "b.doc", "a.doc", "a.doc", "sous",
                                                   "Mes photos"};
        QTest::newRow("date twice") << QList<int>{2, 2}
                                    << QStringList{"[Dossier parent]", "b.doc", "a.doc", "a.doc", "sous",
                                                   "Mes photos"};
        QTest::newRow("version twice, then name")
            << QList<int>{3, 3, 0}
            << QStringList{"[Dossier parent]", "Mes photos", "sous", "a.doc", "a.doc", "b.doc"};
    }
    void keepsTheParentRowFirstOnEveryColumn()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, names);
        TBrowseView view;
        QAbstractItemModelTester sortTester(&view.Sorted(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Shown below the root so that a parent row is there to stay first.
        ShowBelowRoot(view, "/votrecompte/Travail", kTask);
        for (int column : clicks)
            view.Sorted().ColumnClick(column);
        QCOMPARE(ShownColumn(view.Sorted(), 0), names);
        // The sort column follows the last click.
        QCOMPARE(view.Sorted().SortColumn(), clicks.last());
    }

    // A completed delete that already updated the tree makes the next listing fill the list (three
    // rows) but leave the tree alone, so "Nouveau" never gets a node. The listing after that adds
    // "Autre"; it is listed first because a listing whose first folder is known adds nothing to
    // the tree.
    void skipsTheTreeAfterAJobThatUpdatedIt()
    {
        TBrowseView view;
        Complete(view, stepShowListing, "/votrecompte", kRoot);
        view.BrowserJobDone(TJobDone{jobDelete, false, false, {}, "/votrecompte", kRoot, "votrecompte", true},
                            Context());
        const TRemoteListing withNew{Folder("_share"), Folder("Travail"), Folder("Nouveau")};
        Complete(view, stepShowListing, "/votrecompte", withNew);
        QCOMPARE(view.Tree().Model().rowCount(view.Tree().Model().index(0, 0)), 2);
        QCOMPARE(view.List().rowCount(), 3);
        const TRemoteListing withNewer{Folder("Autre"), Folder("_share"), Folder("Travail")};
        Complete(view, stepShowListing, "/votrecompte", withNewer);
        QCOMPARE(view.Tree().Model().rowCount(view.Tree().Model().index(0, 0)), 3);
    }

    // A completion at the restored step shows no listing: there is no path text, the end message
    // is armed and the list keeps its two root rows.
    void leavesTheListAloneWithoutAListing()
    {
        TBrowseView view;
        Complete(view, stepShowListing, "/votrecompte", kRoot);
        const TJobDoneOutcome outcome = Complete(view, stepRestored, "/votrecompte", {});
        QVERIFY(!outcome.PathText);
        QVERIFY(outcome.Step.ArmEndMessage);
        QCOMPARE(view.List().rowCount(), 2);
    }

    // The folder name holds a byte that is not valid UTF-8; the node for its sub-folder is found
    // only if the tree and the path reported for the entered folder decode it the same way.
    void addsNodesBelowAFolderWithAMalformedName()
    {
        TBrowseView view;
        Complete(view, stepShowListing, "/votrecompte", {Folder("caf\xe9"), Folder("z")});
        // The worker reports the folder it entered decoded the same way.
        const QString entered = QString::fromStdString("/votrecompte/caf\xe9");
        view.Steps().OpenNode(entered, 1, true);
        Complete(view, stepShowListing, entered, {Folder("sous")});
        const QModelIndexList nodes = view.Tree().NodesWithPath(entered + "/sous");
        QCOMPARE(nodes.size(), 1);
        QCOMPARE(TFolderTree::PathOf(nodes[0].parent()), entered);
    }

    // Disconnecting empties the list, the tree and the root path, so the next first listing takes
    // a new root and shows "/" again.
    void forgetsEverythingOnDisconnection()
    {
        TBrowseView view;
        Complete(view, stepShowListing, "/votrecompte", kRoot);
        view.Disconnected();
        QCOMPARE(view.List().rowCount(), 0);
        QCOMPARE(view.Tree().Model().rowCount(), 0);
        QVERIFY(view.RootPath().isEmpty());
        const TJobDoneOutcome outcome = Complete(view, stepShowListing, "/home/marie", {Folder("a")});
        QCOMPARE(view.RootPath(), "/home/marie");
        QCOMPARE(outcome.PathText, std::optional<QString>("/"));
    }

    // Names of 255 characters, with a newline, with an invalid byte, with a control character, and
    // with an embedded NUL (the length 6 keeps the bytes after it). Six rows come out: the parent
    // row, four folders and the version.
    void showsHostileNamesWithoutBreakingTheModel()
    {
        TBrowseView view;
        QAbstractItemModelTester sortTester(&view.Sorted(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        const TRemoteListing hostile{Folder(std::string(255, 'n')), Folder("a\nb"), Folder("caf\xe9"),
                                     Version("x\x01y.txt", kDay1, 1), Folder(std::string("nul\0in", 6))};
        ShowBelowRoot(view, "/votrecompte/x", hostile);
        const QStringList shown = ShownColumn(view.Sorted(), 0);
        QCOMPARE(shown.size(), 6);
        for (const QString &caption : shown)
            for (const QChar c : caption)
                QVERIFY2(c.category() != QChar::Other_Control, qPrintable(caption));
        // Captions carry no control characters: the invalid byte shows as U+FFFD, while the node's
        // path keeps the newline and its caption shows U+FFFD in its place.
        QVERIFY(shown.contains(QString(255, u'n')));
        QVERIFY(shown.contains(QString::fromUtf8("caf\uFFFD")));
        const QModelIndexList nodes = view.Tree().NodesWithPath("/votrecompte/x/a\nb");
        QCOMPARE(nodes.size(), 1);
        QCOMPARE(nodes[0].data().toString(), QString::fromUtf8("a\uFFFDb"));
    }

    // No server on Linux holds a name over 255 bytes, but a listing may carry
    // one: the rows keep the whole name, and every order still holds with
    // hostile names among the others (first letters decide each order here,
    // whatever the collation makes of a replacement character).
    void sortsListingsWithNamesNoFileSystemHolds()
    {
        // The folder times go escape, bytes, longest and the versions' dates go huge, control,
        // accent, so the date order differs from the name order.
        TBrowseView view;
        QAbstractItemModelTester sortTester(&view.Sorted(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        const TRemoteListing hostile{Folder(std::string(300, 'z'), kFolderTime + 120),
                                     Folder("a\x1b[2J", kFolderTime),
                                     Folder("m\xff\xfe", kFolderTime + 60),
                                     Version(std::string(64 * 1024, 'y') + ".txt", kDay1, 5000),
                                     Version("b\x01.txt", kDay1 + 1, 7),
                                     Version("caf\xe9.txt", kDay1 + 2, 300)};
        ShowBelowRoot(view, "/votrecompte/x", hostile);
        TVersionSortProxy &sorted = view.Sorted();

        const QString parent = QStringLiteral("[Dossier parent]");
        const QString escape = QString::fromUtf8("a\uFFFD[2J");
        const QString bytes = QString::fromUtf8("m\uFFFD\uFFFD");
        const QString longest(300, u'z');
        const QString control = QString::fromUtf8("b\uFFFD.txt");
        const QString accent = QString::fromUtf8("caf\uFFFD.txt");
        const QString huge = QString(64 * 1024, u'y') + QStringLiteral(".txt");
        QCOMPARE(ShownColumn(sorted, 0), (QStringList{parent, escape, bytes, longest, control, accent, huge}));
        // Clicks are applied in turn on the same view, so the second click on column 1 reverses
        // the ascending size order of the first. Folders keep their name order under size, and the
        // version sizes 7, 300 and 5000 give control, accent, huge.
        const struct {
            int column;
            QStringList order;
        } clicks[] = {
            {0, {parent, huge, accent, control, longest, bytes, escape}},
            {1, {parent, escape, bytes, longest, control, accent, huge}},
            {1, {parent, huge, accent, control, longest, bytes, escape}},
            {2, {parent, escape, bytes, longest, huge, control, accent}},
        };
        for (const auto &click : clicks) {
            sorted.ColumnClick(click.column);
            QCOMPARE(ShownColumn(sorted, 0), click.order);
        }
        // The row keeps the whole name as listed, for the job that opens it.
        const TSmall *longRow = sorted.SmallAt(sorted.index(3, 0));
        QVERIFY(longRow);
        QCOMPARE(longRow->Name, longest);
    }
};

QTEST_GUILESS_MAIN(BrowseViewTest)
#include "browse_view_test.moc"
