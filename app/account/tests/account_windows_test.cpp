// The two account-state windows: caption, buttons, their tables, what they
// show and where their web page leads.
#include "account/account_tables.h"
#include "account/date_expiration_form.h"
#include "account/infos_compte_form.h"

#include "account_state/panel_values.h"
#include "catalogue/catalogue_tables.h"
#include "catalogue/global_messages.h"
#include "translation/web_page.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace talvo;

namespace {

// Reads a button's caption, finding the button by the object name the window gave it.
QString ButtonText(const QWidget &window, const char *name)
{
    return window.findChild<QPushButton *>(QLatin1String(name))->text();
}

// Any kind other than "infos" builds the renewal-date window, which the "date" rows rely on.
std::unique_ptr<TAccountStateForm> MakeWindow(const QString &kind)
{
    if (kind == QStringLiteral("infos"))
        return std::make_unique<TFormInfosCompte>();
    return std::make_unique<TFormDateExpiration>();
}

} // namespace

class AccountWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Loads the French global messages once, before any window reads its web-page address from
    // them.
    void initTestCase() { UpdateStrings(Language::Francais); }

    // Shared rows for the table-driven tests: for each window, the message key of its web-page
    // address and the French caption expected on its web-page button.
    void windows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pageKey");
        QTest::addColumn<QString>("pageButton");
        QTest::newRow("account information") << "infos" << "strsURLAugmenterEspace" << "Augmenter mon espace";
        QTest::newRow("renewal date") << "date" << "strsURLRenew" << "Renouveler mon compte";
    }

    void captionAndButtons_inFrenchAndEnglish_data() { windows_data(); }
    void captionAndButtons_inFrenchAndEnglish()
    {
        QFETCH(QString, kind);
        QFETCH(QString, pageButton);
        const std::unique_ptr<TAccountStateForm> window = MakeWindow(kind);
        // A freshly built window is in French, because its constructor retranslates to French.
        QCOMPARE(window->windowTitle(), QStringLiteral("Etat de votre compte"));
        QCOMPARE(ButtonText(*window, "spSkinButtonActualiser"), QStringLiteral("Actualiser"));
        QCOMPARE(ButtonText(*window, "spSkinButtonFermer"), QStringLiteral("Fermer"));
        QCOMPARE(ButtonText(*window, "spSkinButtonPageWeb"), pageButton);
        // Switching to English changes the title and the close button; the other captions aren't
        // checked in English.
        window->Retranslate(Language::Anglais);
        QCOMPARE(window->windowTitle(), QStringLiteral("Account status"));
        QCOMPARE(ButtonText(*window, "spSkinButtonFermer"), QStringLiteral("Close"));
    }

    void buttons_refreshOpenAndClose_data() { windows_data(); }
    void buttons_refreshOpenAndClose()
    {
        QFETCH(QString, kind);
        QFETCH(QString, pageKey);
        QList<QUrl> opened;
        // Swaps in a recording opener so that no browser starts; the previous opener is returned
        // and put back after the click.
        const TWebPageOpener platform = SetWebPageOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        const std::unique_ptr<TAccountStateForm> window = MakeWindow(kind);
        // The window is shown first, so that the close button's effect can be seen as the window
        // turning invisible.
        window->show();
        QSignalSpy refresh(window.get(), &TAccountStateForm::RefreshRequested);
        window->findChild<QPushButton *>(QStringLiteral("spSkinButtonActualiser"))->click();
        QCOMPARE(refresh.size(), 1);
        window->findChild<QPushButton *>(QStringLiteral("spSkinButtonPageWeb"))->click();
        SetWebPageOpener(platform);
        // The address opened is the French main-table message under the window's key, read at
        // click time.
        QCOMPARE(opened, QList<QUrl>{QUrl(MainTable().Message(pageKey, Language::Francais))});
        window->findChild<QPushButton *>(QStringLiteral("spSkinButtonFermer"))->click();
        QVERIFY(!window->isVisible());
    }

    void infos_showValuesAndHideUnlimitedGauges()
    {
        TFormInfosCompte window;
        window.show();
        const QLocale france(QLocale::French, QLocale::France);
        // With these sample values, 59 files out of 200 give the files gauge 30, and the space
        // values give 8.
        window.ShowValues(PanelValuesFrom(TQuotaValues{59, 200, 1627, 20480}, *Messages(), france));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("LabelValeurFichiers"))->text(),
                 QStringLiteral("59 fichiers / 200 fichiers"));
        auto *spaceGauge = window.findChild<QProgressBar *>(QStringLiteral("spSkinGaugeEspace"));
        auto *filesGauge = window.findChild<QProgressBar *>(QStringLiteral("spSkinGaugeFichiers"));
        QCOMPARE(spaceGauge->value(), 8);
        QCOMPARE(filesGauge->value(), 30);
        // A file limit of 0 and an unlimited space limit must hide both gauges.
        window.ShowValues(PanelValuesFrom(TQuotaValues{7, 0, 10, kUnlimitedKb}, *Messages(), france));
        QVERIFY(!spaceGauge->isVisible());
        QVERIFY(!filesGauge->isVisible());
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("LabelValeurEspace"))->text(),
                 QStringLiteral("10,00 Ko/Illimité"));
    }

    void date_showsTheDate()
    {
        TFormDateExpiration window;
        window.ShowRenewalDate(QStringLiteral("15 septembre 2026"));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("LabelValeurDate"))->text(),
                 QStringLiteral("15 septembre 2026"));
    }

    // Each entry names the window or one of its controls, with a text in
    // every written language (Dutch falls back to French).
    void tables_nameOnlyTheirControls_data() { windows_data(); }
    // Every caption key must be either the window's class name without its namespace or the object
    // name of one of its widgets, and must hold a text in each of the five listed languages.
    void tables_nameOnlyTheirControls()
    {
        QFETCH(QString, kind);
        const std::unique_ptr<TAccountStateForm> window = MakeWindow(kind);
        const TranslationTable &table = kind == QStringLiteral("infos") ? InfosCompteTable() : DateExpirationTable();
        QVERIFY2(table.Problems().isEmpty(), qPrintable(table.Problems().join(u'\n')));
        const QStringList keys = table.Keys(EntryKind::Captions);
        // Both windows have at least five captioned parts: the window itself, three buttons and
        // one or more labels.
        QVERIFY(keys.size() >= 5);
        for (const QString &key : keys) {
            // section(':', -1) drops the namespace, so "talvo::TFormInfosCompte" becomes
            // "TFormInfosCompte".
            QVERIFY2(key == QString::fromLatin1(window->metaObject()->className()).section(u':', -1) ||
                         window->findChild<QWidget *>(key),
                     qPrintable(key));
            const auto texts = table.StoredTexts(EntryKind::Captions, key);
            QVERIFY(texts);
            // The stored texts are indexed by DispatcherIndex minus one; only these five languages
            // must be non-empty.
            for (Language language : {Language::Francais, Language::Anglais, Language::Italien, Language::Espagnol,
                                      Language::Allemand})
                QVERIFY2(!(*texts)[DispatcherIndex(language) - 1].isEmpty(), qPrintable(key));
        }
    }
};

// Builds the test's main, which creates the application object that the widgets need.
QTEST_MAIN(AccountWindowsTest)
#include "account_windows_test.moc"
