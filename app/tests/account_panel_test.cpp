// The account panel against the real sshd serving the sample account's
// "date.txt" and "quota.xml": the values the manifest expects, the cache
// standing in when the server is gone, files that give nothing changing
// nothing, and a reading of the previous account dropped after a switch.
#include "shell_fixture.h"

#include "shell/account_panel.h"
#include "shell/form_sftp.h"
#include "translation/web_page.h"
#include "widgets/talvo_label.h"

#include "catalogue/global_messages.h"
#include "datamodule/size_format.h"
#include "test_peers.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace talvo;
using namespace talvo::testing_support;

namespace {

namespace fs = std::filesystem;

// Bounds only: every wait ends on the awaited signal.
constexpr int kSignalWaitMs = 60000;

// The sample account; PutSampleFiles copies its date.txt and quota.xml into the test server's
// chroot before each test.
const fs::path kSample = fs::path(TALVO_TESTDATA_DIR) / "accounts" / "sample";

// Gives an empty object when the manifest cannot be opened or holds no such JSON object, so
// sampleAccount_showsTheManifestValues fails on its isEmpty check instead of comparing with
// defaults.
QJsonObject ExpectedPanel()
{
    QFile manifest(QString::fromStdString((kSample / "manifest.json").string()));
    if (!manifest.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(manifest.readAll()).object()[u"account_state"].toObject();
}

QString Text(const QWidget &window, const char *name)
{
    // Finds the label by object name among all the window's descendants, not only its direct
    // children.
    return window.findChild<QLabel *>(QLatin1String(name))->text();
}

QProgressBar &Gauge(const QWidget &window, const char *name)
{
    return *window.findChild<QProgressBar *>(QLatin1String(name));
}

// What the panel shows, to compare two moments.
struct TShownPanel {
    QString date, space, files;
    int spaceGauge = 0, filesGauge = 0;
    // The defaulted comparison checks all five fields; a value-initialised TShownPanel is a panel
    // that never showed anything: empty texts and zero gauges.
    bool operator==(const TShownPanel &) const = default;
};

TShownPanel Shown(const QWidget &window)
{
    return {Text(window, "LabelValeurDateRenouvellement"), Text(window, "LabelValeurEspaceRestant"),
            Text(window, "lValNbFich"), Gauge(window, "spSkinGauge2").value(), Gauge(window, "spSkinGauge3").value()};
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    // A missing file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class AccountPanelTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips every test of the class.
        if (geteuid() != 0)
            QSKIP("the test sshd needs root");
        // The expected texts are French: the manifest's shown_fr and files_text_fr, and the label
        // captions.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        UpdateStrings(Language::Francais);
    }

    void init()
    {
        // The servers start on the first init and serve every later test; only
        // serverStopped_cacheGivesTheSameValues, declared last, stops them.
        if (!peers_)
            peers_ = std::make_unique<TTestPeers>();
        // Restored before each test, since unusableFiles_changeNothing replaces one of them.
        PutSampleFiles();
        fixture_ = std::make_unique<TShellFixture>();
        const TTestServers &servers = peers_->Servers();
        fixture_->settings->Set_login(QString::fromStdString(servers.user));
        // The login goes to both the settings and account 0, so both name the test server's user.
        fixture_->accounts->Get_Users().Get_User(0).Set_login(QString::fromStdString(servers.user));
        fixture_->settings->Set_Port(servers.sftpPort);
        // A saved password lets the connection start without its password form;
        // previousAccountsReading_isDropped clears it to hold the second account's connection.
        fixture_->settings->Set_PWDSaved(true);
        fixture_->settings->Set_motdepasseserveur(QString::fromStdString(servers.password));
    }

    void cleanupTestCase() { peers_.reset(); }

    // The connect command refreshes the panel once connected.
    void sampleAccount_showsTheManifestValues()
    {
        TFormSFTP window(Environment(), {QStringLiteral("explorer")});
        window.show();
        QSignalSpy date(&window.AccountPanel(), &TAccountPanel::RenewalDateShown);
        QSignalSpy quota(&window.AccountPanel(), &TAccountPanel::QuotaShown);
        window.ConnectCommand();
        // One signal for each file read, the date and the quota: two in all.
        QTRY_COMPARE_WITH_TIMEOUT(date.size() + quota.size(), 2, kSignalWaitMs);

        const QJsonObject state = ExpectedPanel();
        const QJsonObject expected = state[u"expected_panel"].toObject();
        QVERIFY(!expected.isEmpty());
        // Keeps the text before the first " (": for "A (B)", "A".
        const QString shownDate = state[u"renewal_date"].toObject()[u"shown_fr"].toString().section(QStringLiteral(" ("), 0, 0);
        QCOMPARE(Text(window, "LabelValeurDateRenouvellement"), shownDate);
        const MessageTexts &texts = *Messages();
        // Used and total sizes, each formatted for the French default locale, joined by a slash.
        QCOMPARE(Text(window, "LabelValeurEspaceRestant"),
                 FormatSize(expected[u"used_bytes"].toInteger(), texts, QLocale()) + u'/' +
                     FormatSize(expected[u"total_bytes"].toInteger(), texts, QLocale()));
        QCOMPARE(Gauge(window, "spSkinGauge2").value(), expected[u"space_percent"].toInt());
        QVERIFY(Gauge(window, "spSkinGauge2").isVisibleTo(&window));
        QCOMPARE(Text(window, "lValNbFich"), expected[u"files_text_fr"].toString());
        QCOMPARE(Gauge(window, "spSkinGauge3").value(), expected[u"files_percent"].toInt());
        QCOMPARE(window.AccountPanel().QuotaFiles(), expected[u"files"].toInt());
        QCOMPARE(window.AccountPanel().QuotaFilesMax(), expected[u"file_quota"].toInt());
        QCOMPARE(Text(window, "LabelValeurNomUtilisateur"), QString::fromStdString(peers_->Servers().user));
        QCOMPARE(Text(window, "OnmoveLabel1"), QStringLiteral("[ Actualiser ]"));
        QVERIFY(!window.findChild<QLabel *>(QStringLiteral("Image1"))->isVisibleTo(&window));

        // What the cache keeps, as the next start finds it.
        const IniCache cache(fixture_->folder.path());
        QCOMPARE(cache.ReadIniCache(QStringLiteral("datefin")), shownDate);
        // The gauge values are cached as decimal text.
        QCOMPARE(cache.ReadIniCache(QStringLiteral("gaugeespace")), QStringLiteral("8"));
        QCOMPARE(cache.ReadIniCache(QStringLiteral("fichiers")), expected[u"files_text_fr"].toString());
        QCOMPARE(cache.ReadIniCache(QStringLiteral("gaugefichiers")), QStringLiteral("30"));
    }

    // Files that give no values: the panel and the cache stay as the last
    // good reading left them.
    void unusableFiles_changeNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // null: the file is missing
        QTest::newRow("quota not XML") << "quota.xml" << QByteArray("quota: 59");
        // An empty but non-null array: ReplaceStartFile writes an empty file, unlike the missing
        // rows.
        QTest::newRow("quota empty") << "quota.xml" << QByteArray("");
        QTest::newRow("quota cut short") << "quota.xml" << QByteArray("<compte><nbFichiers>5</nbFi");
        QTest::newRow("quota decimal") << "quota.xml" << QByteArray("<c><espaceUtil>1.5</espaceUtil></c>");
        // 1 << 20 is 1048576 spaces.
        QTest::newRow("quota huge") << "quota.xml" << QByteArray(1 << 20, ' ');
        QTest::newRow("quota missing") << "quota.xml" << QByteArray();
        // A well-formed date that no calendar has: February has no 31st.
        QTest::newRow("date no such day") << "date.txt" << QByteArray("31-02-2026\r\n");
        QTest::newRow("date empty") << "date.txt" << QByteArray("");
        QTest::newRow("date words") << "date.txt" << QByteArray("bientôt");
        QTest::newRow("date missing") << "date.txt" << QByteArray();
    }

    void unusableFiles_changeNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        TFormSFTP window(Environment(), {QStringLiteral("explorer")});
        window.show();
        // A first good reading gives the baseline for the panel and for the cache's bytes.
        RefreshAndWait(window);
        const TShownPanel good = Shown(window);
        QVERIFY(!good.date.isEmpty() && !good.files.isEmpty());
        const QByteArray cached = FileBytes(fixture_->folder.filePath(QStringLiteral("data.tvd")));
        QVERIFY(!cached.isEmpty());

        // Only the named file changes; the other keeps the sample's content.
        ReplaceStartFile(name.toStdString(), content);
        RefreshAndWait(window);
        QCOMPARE(Shown(window), good);
        // The cache is compared byte for byte, so any rewrite with other content fails.
        QCOMPARE(FileBytes(fixture_->folder.filePath(QStringLiteral("data.tvd"))), cached);
    }

    // The account switches before the reading of the first one ends: its
    // values never show and are never cached.
    void previousAccountsReading_isDropped()
    {
        TShellEnvironment environment = Environment();
        // Runs on the switch: copies the newly active account's login into the settings.
        environment.activateAccount = [this] {
            const int active = fixture_->accounts->Get_Active();
            fixture_->settings->Set_login(fixture_->accounts->Get_Users().Get_User(active).Get_login());
        };
        TFormSFTP window(std::move(environment), {QStringLiteral("explorer")});
        window.show();
        TAccountPanel &panel = window.AccountPanel();
        QSignalSpy ended(&panel, &TAccountPanel::ReadingEnded);
        QSignalSpy date(&panel, &TAccountPanel::RenewalDateShown);
        QSignalSpy quota(&panel, &TAccountPanel::QuotaShown);
        panel.RefreshAccountInfo();
        // Checked right after the call, before the event loop has run.
        QCOMPARE(Text(window, "OnmoveLabel1"), QStringLiteral("[ Actualisation en cours ]"));
        // In the same turn: the readings can only end after the switch.
        fixture_->settings->Set_PWDSaved(false); // the new account's connection waits on its password form
        window.AccountChosen(1);
        // Both readings of the first account still end, each with ReadingEnded, yet neither shows
        // its values.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, kSignalWaitMs);
        QCOMPARE(date.size() + quota.size(), 0);
        QCOMPARE(Shown(window), TShownPanel{});
        QVERIFY(!QFile::exists(fixture_->folder.filePath(QStringLiteral("data.tvd"))));
        // The caption is back to its idle text once the dropped readings have ended.
        QCOMPARE(Text(window, "OnmoveLabel1"), QStringLiteral("[ Actualiser ]"));
    }

    void hoverLabels_haveTheirColours()
    {
        TFormSFTP window(Environment(), {QStringLiteral("explorer")});
        const auto *refresh = window.findChild<TTalvoLabel *>(QStringLiteral("OnmoveLabel1"));
        QVERIFY(refresh);
        QCOMPARE(refresh->OnMoveColor(), ColorFromBgr(10909796));
        QCOMPARE(refresh->OffMoveColor(), ColorFromBgr(4665897));
        QCOMPARE(refresh->FontColor(), ColorFromBgr(4665897));
        const auto *renewal = window.findChild<TTalvoLabel *>(QStringLiteral("OnmoveLabel2"));
        QVERIFY(renewal);
        QCOMPARE(renewal->OnMoveColor(), QColor(Qt::darkBlue));
        QCOMPARE(renewal->OffMoveColor(), QColor(Qt::black));
    }

    // "Espace utilisé" and "Fichiers sauvegardés" lead to the page for more
    // space, "Date de renouvellement" to the renewal page.
    void links_openTheirPages()
    {
        QList<QUrl> opened;
        // SetWebPageOpener returns the opener it replaces; it is put back below so later tests
        // open pages through it again. The replacement records each URL and reports success.
        const TWebPageOpener platform = SetWebPageOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        TFormSFTP window(Environment(), {QStringLiteral("explorer")});
        window.show();
        for (const char *name : {"spSkinLinkLabel1", "spSkinLinkLabel3", "OnmoveLabel2"}) {
            auto *link = window.findChild<TTalvoLabel *>(QLatin1String(name));
            QVERIFY(link);
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                // A press and a release at the same point inside the label make one click; the
                // press carries the left button among the held buttons, the release none.
                QMouseEvent event(type, QPointF(1, 1), link->mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(link, &event);
            }
        }
        SetWebPageOpener(platform);
        const QUrl more(Messages()->strsURLAugmenterEspace);
        // The loop order gives the expected list: two links to the space page, then the renewal
        // page.
        QCOMPARE(opened, (QList<QUrl>{more, more, QUrl(Messages()->strsURLRenew)}));
        QCOMPARE(opened.last().scheme(), QStringLiteral("https"));
    }

    // Last: the server goes away, and a new window shows what the cache kept.
    void serverStopped_cacheGivesTheSameValues()
    {
        TShownPanel before;
        {
            TFormSFTP window(Environment(), {QStringLiteral("explorer")});
            window.show();
            RefreshAndWait(window);
            before = Shown(window);
        }
        QVERIFY(!before.date.isEmpty());
        // Stops the sshd, so the next refresh cannot reach the server.
        peers_.reset();
        TFormSFTP window(Environment(), {QStringLiteral("explorer")});
        window.show();
        // A new window shows no file count before its first refresh.
        QCOMPARE(Shown(window).files, QString());
        RefreshAndWait(window);
        QCOMPARE(Shown(window), before);
    }

private:
    TShellEnvironment Environment() { return fixture_->Environment(); }

    void PutSampleFiles()
    {
        for (const char *name : {"date.txt", "quota.xml"})
            fs::copy_file(kSample / name, peers_->Servers().chroot / name, fs::copy_options::overwrite_existing);
    }

    void ReplaceStartFile(const std::string &name, const QByteArray &content)
    {
        const fs::path path = peers_->Servers().chroot / name;
        // Removing a missing file is not an error; it just returns false.
        fs::remove(path);
        // A null array leaves the file missing; an empty one creates an empty file.
        if (!content.isNull())
            std::ofstream(path, std::ios::binary).write(content.constData(), content.size());
    }

    static void RefreshAndWait(TFormSFTP &window)
    {
        // The spy is made before the refresh so no ReadingEnded is missed; two of them end the
        // refresh.
        QSignalSpy ended(&window.AccountPanel(), &TAccountPanel::ReadingEnded);
        window.AccountPanel().RefreshAccountInfo();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, kSignalWaitMs);
    }

    // Declared before fixture_, so fixture_ is destroyed first when the test object goes.
    std::unique_ptr<TTestPeers> peers_;
    std::unique_ptr<TShellFixture> fixture_;
};

QTEST_MAIN(AccountPanelTest)
#include "account_panel_test.moc"
