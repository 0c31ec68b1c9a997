// Saves pictures of the main window's account panel and of the two
// account-state windows, in French and in English, into the folder given as
// argument; scripts/screenshots.sh runs it on a virtual display. The panel
// shows the sample account's values as its cache holds them: its readings
// have no server to reach.
#include "account/date_expiration_form.h"
#include "account/infos_compte_form.h"
#include "shell/account_panel.h"

#include "account_state/panel_values.h"
#include "account_state/renewal_date.h"
#include "translation/window_tables.h"
#include "translation/window_translator.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>

using namespace talvo;

namespace {

// The sample account uses the same four values as the tests, which there give gauges of 8 and 30.
const TQuotaValues kSample{59, 200, 1627, 20480};
const QDate kRenewal(2026, 9, 15);

// Shows the widget and runs pending events, so that layout and painting are done before grab(). A
// failed write stops the program, and each saved path is printed on its own line.
void Save(QWidget &widget, const QDir &folder, const QString &name)
{
    widget.show();
    QApplication::processEvents();
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (!widget.grab().save(path))
        qFatal("cannot write %s", qPrintable(path));
    QTextStream(stdout) << path << '\n';
    widget.hide();
}

// Writes, under the keys the panel reads from its cache, the texts the panel would derive from the
// sample values and the renewal date in this locale.
void FillCache(const IniCache &cache, const QLocale &locale)
{
    const TPanelValues values = PanelValuesFrom(kSample, *Messages(), locale);
    cache.WriteIniCache(QStringLiteral("datefin"), RenewalDateText(kRenewal, locale));
    cache.WriteIniCache(QStringLiteral("espace"), values.spaceText);
    cache.WriteIniCache(QStringLiteral("gaugeespace"), QString::number(values.spacePercent));
    cache.WriteIniCache(QStringLiteral("fichiers"), values.filesText);
    cache.WriteIniCache(QStringLiteral("gaugefichiers"), QString::number(values.filesPercent));
}

void SavePanel(const QDir &folder, Language language, const QLocale &locale, const QString &suffix)
{
    // The cache lives in a temporary folder that is removed when this function returns, so each
    // language starts from a cache of its own.
    QTemporaryDir cacheFolder;
    const IniCache cache(cacheFolder.path());
    FillCache(cache, locale);
    QWidget host;
    TAccountPanelServices services;
    services.session = [] { return TSessionContext{}; }; // no settings: every connection fails at once
    services.lang = [] { return TLangLookup([](const QString &key) { return key; }); };
    services.account = [] { return TPanelAccount{}; };
    // Every call gives the panel the cache object filled above.
    services.cache = [cache] { return cache; };
    auto *panel = new TAccountPanel(std::move(services), &host);
    (new QVBoxLayout(&host))->addWidget(panel);
    host.setFixedWidth(746);
    RetranslateWindow(host, MainWindowTables(), language);
    // The panel emits ReadingEnded once per reading, and the loop runs until the second one, so
    // both readings have ended before the picture is taken.
    QEventLoop bothEnded;
    int ended = 0;
    QObject::connect(panel, &TAccountPanel::ReadingEnded, &bothEnded, [&] {
        if (++ended == 2)
            bothEnded.quit();
    });
    panel->RefreshAccountInfo();
    bothEnded.exec();
    Save(host, folder, QStringLiteral("account-panel-") + suffix);
}

void SaveAll(const QDir &folder, Language language, const QLocale &locale, const QString &suffix)
{
    // The global messages and the default locale are set before anything is built, so the panel
    // and both windows take this language's texts and number formats.
    UpdateStrings(language);
    QLocale::setDefault(locale);
    SavePanel(folder, language, locale, suffix);

    TFormInfosCompte infos;
    infos.Retranslate(language);
    infos.ShowValues(PanelValuesFrom(kSample, *Messages(), locale));
    Save(infos, folder, QStringLiteral("account-information-") + suffix);

    TFormDateExpiration expiry;
    expiry.Retranslate(language);
    expiry.ShowRenewalDate(RenewalDateText(kRenewal, locale));
    Save(expiry, folder, QStringLiteral("account-expiry-") + suffix);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Without a target folder the program exits with status 2 and saves nothing.
    if (argc < 2)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    SaveAll(folder, Language::Francais, QLocale(QLocale::French, QLocale::France), QStringLiteral("fr"));
    SaveAll(folder, Language::Anglais, QLocale(QLocale::English, QLocale::UnitedKingdom), QStringLiteral("en"));
    return 0;
}
