// The folder tree filled listing after listing: captions, pictures, order,
// the parent node searched once per listing, and folders already known.

#include "browse/folder_tree.h"
#include "browse/icon_keys.h"
#include "listing_fixture.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace talvo;
using namespace talvo::browse_tests;

namespace {

// The root node's caption.
const QString kLogin = QStringLiteral("marie@example.net");

// BeginListing comes before each listing's TryAddNode calls, so the parent node is searched once
// per listing.
void AddListing(TFolderTree &tree, const QString &currentDir, const QStringList &folders)
{
    tree.BeginListing();
    for (const QString &name : folders)
        tree.TryAddNode(name, currentDir, kLogin, Texts());
}

// "caption=icon" of every child of the node, in order.
QStringList Children(const TFolderTree &tree, const QModelIndex &node)
{
    // Each child reads "caption=icon", with the picture taken from IconIndexRole.
    QStringList children;
    const QAbstractItemModel &model = tree.Model();
    for (int row = 0; row < model.rowCount(node); ++row) {
        const QModelIndex child = model.index(row, 0, node);
        children << child.data().toString() + u'=' +
                        QString::number(child.data(TFolderTree::IconIndexRole).toInt());
    }
    return children;
}

QModelIndex Node(const TFolderTree &tree, const QString &path)
{
    // An invalid index unless exactly one node has the path, so a duplicate node fails the check.
    const QModelIndexList nodes = tree.NodesWithPath(path);
    return nodes.size() == 1 ? nodes[0] : QModelIndex();
}

QString Look(const char *caption, int icon)
{
    return QString::fromUtf8(caption) + u'=' + QString::number(icon);
}

} // namespace

class FolderTreeTest : public QObject {
    Q_OBJECT

private slots:
    // The first listing makes a root node captioned with the login and holding the listing's path.
    // Its children sort by caption with case ignored ("iPhone" between "Disque en ligne" and "Ma
    // sauvegarde"); the service folders take their captions and pictures, and plain folders and
    // the photos box take iconAnyTask at this level.
    void firstListingCreatesTheRoot()
    {
        TFolderTree tree;
        QAbstractItemModelTester tester(&tree.Model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        AddListing(tree, "/votrecompte",
                   {"_share", "Travail", "_iphone", "_backup", "_mac", "0spec__photos__box"});
        QCOMPARE(tree.Model().rowCount(), 1);
        const QModelIndex root = tree.Model().index(0, 0);
        QCOMPARE(root.data().toString(), kLogin);
        QCOMPARE(TFolderTree::PathOf(root), "/votrecompte");
        QCOMPARE(Children(tree, root),
                 (QStringList{Look("Disque en ligne", iconShare), Look("iPhone", iconIPhone),
                              Look("Ma sauvegarde", iconMyTask), Look("Mac", iconMac),
                              Look("Mes photos", iconAnyTask), Look("Travail", iconAnyTask)}));
        QCOMPARE(TFolderTree::PathOf(Node(tree, "/votrecompte/_share")), "/votrecompte/_share");
    }

    // Below the root a plain folder and even "_share" get iconDossier, though "_share" keeps its
    // caption; only the documents box gets its own picture. The depth is 0 for the root and 2 for
    // a folder two levels down.
    void laterListingsAddBelowTheShownFolder()
    {
        TFolderTree tree;
        QAbstractItemModelTester tester(&tree.Model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        AddListing(tree, "/votrecompte", {"Travail", "_iphone"});
        AddListing(tree, "/votrecompte/Travail", {"zeta", "0spec__documents__box", "_share", "Alpha"});
        QCOMPARE(Children(tree, Node(tree, "/votrecompte/Travail")),
                 (QStringList{Look("Alpha", iconDossier), Look("Disque en ligne", iconDossier),
                              Look("Mes documents", iconDocs), Look("zeta", iconDossier)}));
        AddListing(tree, "/votrecompte/_iphone", {"contacts", "Contacts", "notes"});
        // Only a folder captioned exactly "Contacts" gets the contacts picture.
        QCOMPARE(Children(tree, Node(tree, "/votrecompte/_iphone")),
                 (QStringList{Look("contacts", iconDossier), Look("Contacts", iconContacts),
                              Look("notes", iconDossier)}));
        QCOMPARE(TFolderTree::DepthOf(Node(tree, "/votrecompte/Travail/zeta")), 2);
        QCOMPARE(TFolderTree::DepthOf(tree.Model().index(0, 0)), 0);
    }

    // When a listing's first folder already has a node the listing adds none, so "y" and "c" are
    // missed.
    void aListingShownAgainAddsNothing()
    {
        TFolderTree tree;
        AddListing(tree, "/votrecompte", {"a", "b"});
        AddListing(tree, "/votrecompte/a", {"x"});
        AddListing(tree, "/votrecompte/a", {"x", "y"});
        // The first folder has its node already, so the listing adds none.
        QCOMPARE(Children(tree, Node(tree, "/votrecompte/a")), QStringList{Look("x", iconDossier)});
        AddListing(tree, "/votrecompte", {"a", "b", "c"});
        QCOMPARE(tree.Model().rowCount(tree.Model().index(0, 0)), 2);
    }

    // With an unknown first folder the listing is added, and the known "b" and "c" get no second
    // node.
    void aNewFirstFolderAddsNoKnownOne()
    {
        TFolderTree tree;
        AddListing(tree, "/votrecompte", {"b", "c"});
        AddListing(tree, "/votrecompte", {"a", "b", "c", "d"});
        QCOMPARE(Children(tree, tree.Model().index(0, 0)),
                 (QStringList{Look("a", iconAnyTask), Look("b", iconAnyTask), Look("c", iconAnyTask),
                              Look("d", iconAnyTask)}));
    }

    // FindParentNode returns an invalid index when the path has a node already; otherwise the
    // deepest node that is an ancestor by whole path parts, so "/votrecompte/ab" does not count as
    // lying below "/votrecompte/a".
    void findsTheParentNode_data()
    {
        QTest::addColumn<QString>("nodePath");
        QTest::addColumn<QString>("parent"); // empty: the folder has a node
        QTest::newRow("a child of the root") << "/votrecompte/c"
                                             << "/votrecompte";
        QTest::newRow("known already") << "/votrecompte/a"
                                       << "";
        QTest::newRow("known deeper") << "/votrecompte/a/x"
                                      << "";
        QTest::newRow("below a, not below its prefix ab") << "/votrecompte/a/y"
                                                          << "/votrecompte/a";
        QTest::newRow("below ab") << "/votrecompte/ab/z"
                                  << "/votrecompte/ab";
        QTest::newRow("deepest known ancestor") << "/votrecompte/a/x/1/2"
                                                << "/votrecompte/a/x";
    }
    void findsTheParentNode()
    {
        QFETCH(QString, nodePath);
        QFETCH(QString, parent);
        TFolderTree tree;
        AddListing(tree, "/votrecompte", {"ab", "a"});
        AddListing(tree, "/votrecompte/a", {"x"});
        const QModelIndex found = tree.FindParentNode(tree.Model().index(0, 0), nodePath);
        QCOMPARE(found.isValid() ? TFolderTree::PathOf(found) : QString(), parent);
    }

    // A deleted path removes its node with every sub-node and is matched with case ignored; an
    // unknown path removes nothing, and deleting the root empties the tree.
    void removesDeletedFolders_data()
    {
        QTest::addColumn<QStringList>("deleted");
        QTest::addColumn<QStringList>("remaining");
        const QString root = "/votrecompte";
        QTest::newRow("a leaf") << QStringList{"/votrecompte/a/x"}
                                << QStringList{root, root + "/a", root + "/b", root + "/b/y"};
        QTest::newRow("a folder with its sub-nodes, case ignored")
            << QStringList{"/VOTRECOMPTE/A"} << QStringList{root, root + "/b", root + "/b/y"};
        QTest::newRow("two at once") << QStringList{"/votrecompte/a/x", "/votrecompte/b"}
                                     << QStringList{root, root + "/a"};
        QTest::newRow("unknown") << QStringList{"/votrecompte/c"}
                                 << QStringList{root, root + "/a", root + "/a/x", root + "/b", root + "/b/y"};
        QTest::newRow("the root itself") << QStringList{root} << QStringList{};
    }
    void removesDeletedFolders()
    {
        QFETCH(QStringList, deleted);
        QFETCH(QStringList, remaining);
        TFolderTree tree;
        QAbstractItemModelTester tester(&tree.Model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        AddListing(tree, "/votrecompte", {"a", "b"});
        AddListing(tree, "/votrecompte/a", {"x"});
        AddListing(tree, "/votrecompte/b", {"y"});
        tree.RemoveDeletedTreeNodes(deleted);
        QStringList paths;
        for (const char *path :
             {"/votrecompte", "/votrecompte/a", "/votrecompte/a/x", "/votrecompte/b", "/votrecompte/b/y"})
            if (!tree.NodesWithPath(path).isEmpty())
                paths << path;
        QCOMPARE(paths, remaining);
    }

    // An uploaded folder is added once below a known parent; the second call adds nothing, and an
    // unknown parent gets no node.
    void addsUploadedFolders()
    {
        TFolderTree tree;
        AddListing(tree, "/votrecompte", {"_share"});
        tree.AddUploadedFolderNode("photos 2024", "/votrecompte/_share", Texts());
        tree.AddUploadedFolderNode("photos 2024", "/votrecompte/_share", Texts());
        tree.AddUploadedFolderNode("lost", "/votrecompte/unknown", Texts());
        QCOMPARE(Children(tree, Node(tree, "/votrecompte/_share")),
                 QStringList{Look("photos 2024", iconDossier)});
        QVERIFY(tree.NodesWithPath("/votrecompte/unknown/lost").isEmpty());
    }

    // The nodes of the service's folders change their captions and move to
    // their new places among their siblings; the login, the name the first
    // listing left to a media box and the folders' own names stay, and so do
    // the pictures.
    void aChangeOfLanguageRecaptionsTheServiceFolders()
    {
        TFolderTree tree;
        QAbstractItemModelTester tester(&tree.Model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        AddListing(tree, "/votrecompte", {"0spec__photos__box", "_share", "_backup", "Travail"});
        AddListing(tree, "/votrecompte/Travail", {"0spec__documents__box", "Lettres"});
        // The French texts with four service captions replaced.
        MessageTexts english = Texts();
        english.strsPartage = QStringLiteral("My Share");
        english.strsMyBackup = QStringLiteral("My Backup");
        english.strsMesDoc = QStringLiteral("Documents");
        english.strsMesPhotos = QStringLiteral("Pictures");

        // The nodes move to new sibling places: "My Backup" now sorts before "My Share".
        tree.Retranslate(english);
        const QModelIndex root = tree.Model().index(0, 0);
        QCOMPARE(root.data().toString(), kLogin);
        QCOMPARE(Children(tree, root),
                 (QStringList{Look("0spec__photos__box", iconAnyTask), Look("My Backup", iconMyTask), Look("My Share", iconShare),
                              Look("Travail", iconAnyTask)}));
        QCOMPARE(Children(tree, Node(tree, "/votrecompte/Travail")),
                 (QStringList{Look("Documents", iconDocs), Look("Lettres", iconDossier)}));
    }

    // After Clear the next listing builds a new root at another path, with the login as its
    // caption again.
    void clearsOnDisconnection()
    {
        TFolderTree tree;
        AddListing(tree, "/votrecompte", {"a"});
        tree.Clear();
        QCOMPARE(tree.Model().rowCount(), 0);
        QVERIFY(tree.NodesWithPath("/votrecompte/a").isEmpty());
        AddListing(tree, "/home/other", {"b"});
        QCOMPARE(tree.Model().index(0, 0).data().toString(), kLogin);
        QCOMPARE(TFolderTree::PathOf(tree.Model().index(0, 0)), "/home/other");
    }

    // The model gives no editable flag to the root or to a child node.
    void nodesCannotBeRenamed()
    {
        TFolderTree tree;
        AddListing(tree, "/votrecompte", {"a"});
        const QModelIndex child = Node(tree, "/votrecompte/a");
        QVERIFY(!(tree.Model().flags(child) & Qt::ItemIsEditable));
        QVERIFY(!(tree.Model().flags(tree.Model().index(0, 0)) & Qt::ItemIsEditable));
    }
};

QTEST_GUILESS_MAIN(FolderTreeTest)
#include "folder_tree_test.moc"
