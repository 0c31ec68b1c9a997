// Saves pictures of the progress window during a real restore, in French
// and in English, into the folder given as argument: the sample account is
// served by the sshd test peer (as root) and a folder of it is restored
// through the main
// window. scripts/screenshots.sh runs it on a virtual display.
#include "restore_window_driver.h"

#include "account_server.h"

#include "dialogs/job_dialogs.h"
#include "dialogs/progress_form.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QSignalSpy>
#include <QTextStream>

using namespace talvo;
using namespace talvo::testing_support;

namespace {

// Enough lines to show the window at work.
constexpr int kLinesShown = 6;

// Restores "mes documents" and saves the progress window once it shows
// enough lines; the restore then runs to its end.
bool SaveDuringRestore(const TTestServers &servers, const TScenario &walk, Language language,
                       const QString &path)
{
    const TScenarioPlaces places;
    TRestoreWindow restore(servers, walk.pin, places);
    TFormSFTP &window = restore.Window();
    window.ChooseLanguage(language);
    TQuestionAnswerer answerer(window, QStringLiteral("annuler"), {});
    QStringList steps = walk.remoteDir.split(u'/', Qt::SkipEmptyParts);
    steps.removeFirst(); // the account root, shown as "/"
    if (!Connect(window) || !OpenRows(window, steps))
        return false;
    SelectRows(window, {walk.select.front().name});
    PickFolder(window, places.Destination());

    TFormProgressSFTP &progress = window.JobDialogs().Progress();
    auto &lines = *progress.findChild<QListWidget *>(QStringLiteral("ListBox1"));
    bool saved = false;
    // Once the newest line is selected, as the window does with each line.
    QObject::connect(&lines, &QListWidget::currentRowChanged, &progress, [&](int row) {
        if (!saved && row == kLinesShown - 1)
            saved = progress.grab().save(path);
    });
    QSignalSpy shown(&window, &TFormSFTP::ListingShown);
    window.RestoreCommand();
    return shown.wait(kWindowWaitMs) && saved;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: restore_pictures <folder>\n";
        return 2;
    }
    const std::optional<TAccountSet> sample = SampleSet();
    if (!sample) {
        QTextStream(stderr) << "restore_pictures: no account set \"sample\"\n";
        return 1;
    }
    const auto walk =
        std::find_if(sample->scenarios.begin(), sample->scenarios.end(),
                     [](const TScenario &scenario) { return scenario.name == "walk_mes_documents"; });
    if (walk == sample->scenarios.end())
        return 1;
    const TTestPeers peers;
    if (const QString error = ServeAccountSet(peers.Servers(), *sample); !error.isEmpty()) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const auto &[language, suffix] :
         {std::pair{Language::Francais, "fr"}, std::pair{Language::Anglais, "en"}}) {
        const QString path =
            folder.filePath(QStringLiteral("progress-window-%1.png").arg(QLatin1String(suffix)));
        if (!SaveDuringRestore(peers.Servers(), *walk, language, path)) {
            QTextStream(stderr) << "restore_pictures: no picture of the running restore\n";
            return 1;
        }
        QTextStream(stdout) << path << '\n';
    }
    return 0;
}
