// Web links: only http and https addresses reach the platform, exactly as
// written; every other address is refused before it.
#include "translation/web_page.h"

#include <QTest>

using namespace talvo;

// Replaces the platform opener with a recorder, so each case can see exactly which addresses
// reached it.
class WebPageTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so each case starts with an empty record
    // and an opener that reports success.
    void init()
    {
        opened_.clear();
        SetWebPageOpener([this](const QUrl &url) {
            opened_ << url;
            return true;
        });
    }
    // Runs after each test, so no recorder pointing into this object stays installed.
    void cleanup() { SetWebPageOpener({}); }

    // Accepted rows include an upper-case scheme and surrounding blanks; refused ones include a
    // missing host and a port out of range.
    void only_web_addresses_are_opened_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://www.talvo.example/fr/renew.php" << true;
        QTest::newRow("http with query") << "http://www.talvo.example/index.php?pid=1&a=b" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://www.talvo.example/" << true;
        QTest::newRow("blanks around") << "  https://www.talvo.example/  " << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("mail") << "mailto:support@talvo.example" << false;
        QTest::newRow("other scheme") << "ftp://www.talvo.example/" << false;
        QTest::newRow("no scheme") << "www.talvo.example/fr/" << false;
        QTest::newRow("relative path") << "/usr/bin/xterm" << false;
        QTest::newRow("no host") << "https:///etc/passwd" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("invalid") << "https://www.talvo.example:99999999/" << false;
    }
    void only_web_addresses_are_opened()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        QCOMPARE(OpenWebPage(address), opened);
        // An accepted address reaches the opener exactly once, a refused one never.
        QCOMPARE(opened_.size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(opened_.front(), QUrl(address.trimmed()));
    }

    void a_refusal_of_the_platform_is_reported()
    {
        SetWebPageOpener([](const QUrl &) { return false; });
        // The opener's false must come back as OpenWebPage's result.
        QVERIFY(!OpenWebPage(QStringLiteral("https://www.talvo.example/")));
    }

    void setting_an_opener_gives_back_the_previous_one()
    {
        TWebPageOpener previous = SetWebPageOpener([](const QUrl &) { return false; });
        // The returned opener is the recorder from init(), so calling it must add one URL to the
        // record.
        QVERIFY(previous(QUrl(QStringLiteral("https://www.talvo.example/"))));
        QCOMPARE(opened_.size(), 1);
    }

private:
    // Filled only by the opener installed in init().
    QList<QUrl> opened_;
};

QTEST_GUILESS_MAIN(WebPageTest)
#include "web_page_test.moc"
