/*
 * Saves pictures of the waiting window, a log window and the about box in one language. The log
 * holds the lines of a real connection test against a loopback port where nothing listens, so it
 * shows what the tester writes on a failure. Each file is named after its window and the
 * language's two-letter code.
 */
#include "test_window_pictures.h"

#include "options/account_tester.h"

#include "catalogue/catalogue_tables.h"
#include "dialogs/apropos_form.h"
#include "dialogs/busy_gauge.h"
#include "dialogs/en_cours_form.h"
#include "dialogs/log_form.h"
#include "session/session_settings.h"
#include "translation/qt_texts.h"
#include "widgets/widget_picture.h"

#include <QEventLoop>
#include <QTcpServer>
#include <QTemporaryDir>

namespace talvo {

namespace {

// A loopback port where nothing listens: taken from the system, then let go.
std::uint16_t ClosedPort()
{
    // Listening without a port lets the system choose a free one; closing the server lets it go,
    // so a connection there finds nothing listening.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const std::uint16_t port = probe.serverPort();
    probe.close();
    return port;
}

// The log lines of one real test that cannot connect.
QStringList FailedTestLog(const IXMLConfigType &settings, Language language)
{
    // Changes the caller's settings: the port and the direct connection stay set after this
    // returns.
    settings->Set_Port(ClosedPort());
    settings->Set_SocksType(0);
    const QTemporaryDir folder;
    TAccountTester tester(
        [&settings, &folder] {
            TSessionContext context;
            context.settings = SessionSettingsFrom(*settings);
            context.settings->serverNaming = ServerNaming(QString()); // the address is used whole
            context.knownHostsFile = folder.filePath(QStringLiteral("known_hosts")).toStdString();
            return context;
        },
        [language](const QString &key) { return MainTable().Message(key, language); });
    QEventLoop loop;
    QStringList lines;
    tester.Start({QStringLiteral("jean@exemple.fr"), QStringLiteral("127.0.0.1"), QStringLiteral("exemple")},
                 [&](const TTestResult &result) {
                     lines = result.logLines;
                     loop.quit();
                 });
    // Blocks in a local loop until the tester reports, so the lines are filled before they are
    // returned.
    loop.exec();
    return lines;
}

} // namespace

bool SaveTestWindowPictures(const IXMLConfigType &settings, Language language, const QString &folder)
{
    const QString suffix = u'-' + TwoLetterCode(language) + QStringLiteral(".png");

    TFormEnCours waiting;
    waiting.Retranslate(language);
    for (int step = 0; step < 40; ++step)
        waiting.Gauge().Step();
    bool saved = SaveWidgetPicture(waiting, folder + QStringLiteral("waiting-window") + suffix);
    waiting.hide();

    TFLog log;
    log.Retranslate(language);
    log.AppendLines(FailedTestLog(settings, language));
    saved = SaveWidgetPicture(log, folder + QStringLiteral("log-window") + suffix) && saved;
    log.hide();

    TFormAPropos about;
    about.Retranslate(language);
    saved = SaveWidgetPicture(about, folder + QStringLiteral("about-box") + suffix) && saved;
    return saved;
}

} // namespace talvo
