// A change of language through the language menu while connected, against
// the real sshd serving an account with the online disk, a task folder, a
// media box and the sample account's "date.txt" and "quota.xml": the window
// then shows what a window started in that language shows at the same
// place, the connect command's captions telling that it is connected, the
// title with its version, the account panel's texts, the path box, the list
// and the tree (in their order) all in the new language.
#include "shell_fixture.h"
#include "shown_list.h"

#include "browse/folder_tree.h"
#include "browse/folder_tree_view.h"
#include "browse/version_list_view.h"
#include "shell/account_panel.h"
#include "shell/form_sftp.h"

#include "catalogue/global_messages.h"
#include "catalogue/language.h"
#include "test_peers.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>

using namespace talvo;
using namespace talvo::testing_support;

namespace {

namespace fs = std::filesystem;

// Bounds only: every wait ends on the awaited signal.
constexpr int kSignalWaitMs = 60000;

const fs::path kSample = fs::path(TALVO_TESTDATA_DIR) / "accounts" / "sample";

// Beside the online disk: a task folder whose name sorts between the disk's
// French and English captions, and a media box inside the disk.
void MakeAccountTree(const TTestServers &servers)
{
    const fs::path account = servers.chroot / "votrecompte";
    for (const fs::path &folder : {account / "Musique", account / "_share" / "0spec__documents__box"}) {
        fs::create_directories(folder);
        GiveToAccount(servers, folder);
    }
    for (const char *name : {"date.txt", "quota.xml"})
        fs::copy_file(kSample / name, servers.chroot / name, fs::copy_options::overwrite_existing);
}

void AddTreeCaptions(const QAbstractItemModel &tree, const QModelIndex &parent, QStringList &captions)
{
    for (int row = 0; row < tree.rowCount(parent); ++row) {
        const QModelIndex node = tree.index(row, 0, parent);
        captions << QString(QLatin1Char(' ')).repeated(2 * TFolderTree::DepthOf(node)) + node.data().toString();
        AddTreeCaptions(tree, node, captions);
    }
}

QString Text(const QWidget &window, const char *name)
{
    return window.findChild<QLabel *>(QLatin1String(name))->text();
}

// Everything the window shows in words that a language change may touch.
struct TShownTexts {
    QString title, connectButton, connectItem, pathBox, space, files, refresh;
    QStringList list, tree;
};

TShownTexts Shown(TFormSFTP &window)
{
    TShownTexts shown{window.windowTitle(),
                      window.findChild<QPushButton *>(QStringLiteral("spSkinButton1"))->text(),
                      window.Menus().notificationConnect->text(),
                      PathBox(window),
                      Text(window, "LabelValeurEspaceRestant"),
                      Text(window, "lValNbFich"),
                      Text(window, "OnmoveLabel1"),
                      ShownNames(window),
                      {}};
    AddTreeCaptions(*window.Tree().model(), {}, shown.tree);
    return shown;
}

// Where in the account the window stands when the language changes.
enum class TPlace { AccountRoot, OnlineDisk };

} // namespace

Q_DECLARE_METATYPE(Language)
Q_DECLARE_METATYPE(TPlace)

class LanguageSwitchTest : public QObject {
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

    void switchWhileConnected_showsWhatAStartInThatLanguageShows_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<TPlace>("place");
        for (Language language : {Language::Anglais, Language::Allemand, Language::Espagnol}) {
            const QByteArray name = LanguageCode(language).toLatin1();
            QTest::newRow(name + " at the account root") << language << TPlace::AccountRoot;
            QTest::newRow(name + " in the online disk") << language << TPlace::OnlineDisk;
        }
    }

    void switchWhileConnected_showsWhatAStartInThatLanguageShows()
    {
        QFETCH(Language, language);
        QFETCH(TPlace, place);
        TShellFixture switched;
        switched.UseServer(peers_->Servers());
        switched.settings->Set_langue(LanguageCode(Language::Francais));
        TFormSFTP window(switched.Environment(), {QStringLiteral("explorer")});
        ConnectAndGo(window, place);
        const TShownTexts french = Shown(window);

        TShellFixture started;
        started.UseServer(peers_->Servers());
        started.settings->Set_langue(LanguageCode(language));
        TFormSFTP expectedWindow(started.Environment(), {QStringLiteral("explorer")});
        ConnectAndGo(expectedWindow, place);
        const TShownTexts expected = Shown(expectedWindow);

        window.ChooseLanguage(language);
        const TShownTexts shown = Shown(window);
        QCOMPARE(shown.title, expected.title);
        QCOMPARE(shown.connectButton, Messages()->strsSeDeconnecter);
        QCOMPARE(shown.connectButton, expected.connectButton);
        QCOMPARE(shown.connectItem, Messages()->strsDeconnecter);
        QCOMPARE(shown.connectItem, expected.connectItem);
        QCOMPARE(shown.pathBox, expected.pathBox);
        QCOMPARE(shown.space, expected.space);
        QCOMPARE(shown.files, expected.files);
        QCOMPARE(shown.refresh, expected.refresh);
        QCOMPARE(shown.list, expected.list);
        QCOMPARE(shown.tree, expected.tree);
        // The texts that tell the language did change.
        QVERIFY(shown.connectButton != french.connectButton);
        QVERIFY(shown.files != french.files);
        QVERIFY(shown.list != french.list);
        QVERIFY(shown.tree != french.tree);
    }

private:
    // Connects, waits for the listing and the account panel, and enters the
    // online disk when asked.
    void ConnectAndGo(TFormSFTP &window, TPlace place)
    {
        window.show();
        QSignalSpy shown(&window, &TFormSFTP::ListingShown);
        QSignalSpy panel(&window.AccountPanel(), &TAccountPanel::ReadingEnded);
        window.ConnectCommand();
        QVERIFY(shown.wait(kSignalWaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(panel.size(), 2, kSignalWaitMs);
        if (place == TPlace::AccountRoot)
            return;
        QAbstractItemView &view = *window.List().CurrentView();
        const int row = ShownNames(window).indexOf(Messages()->strsPartage);
        QVERIFY(row >= 0);
        view.setFocus();
        view.setCurrentIndex(view.model()->index(row, 0));
        QTest::keyClick(&view, Qt::Key_Return);
        QVERIFY(shown.wait(kSignalWaitMs));
        QCOMPARE(PathBox(window), QLatin1Char('/') + Messages()->strsPartage);
    }

    std::unique_ptr<TTestPeers> peers_;
};

QTEST_MAIN(LanguageSwitchTest)
#include "language_switch_test.moc"
