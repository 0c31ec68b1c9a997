// The restore commands of the main window against the real sshd test peer:
// versions and a folder of the sample account restored through the real
// progress window, the overwrite question and the wrong-PIN dialog answered
// by clicking their buttons, a destination that cannot be written, a
// selection of the parent row alone, and the date filter on the list and on
// a restore. The sample account is the repository's set "sample" (or the
// one below TALVO_ACCOUNTS_DIR); the other tests run on a tree of their own.
#include "restore_window_driver.h"

#include "account_server.h"
#include "local_tree.h"
#include "scenario_check.h"

#include "browse/version_list_view.h"
#include "dialogs/filter_dates_form.h"
#include "dialogs/job_dialogs.h"
#include "dialogs/progress_form.h"

#include "catalogue/catalogue_format.h"
#include "catalogue/catalogue_tables.h"
#include "catalogue/global_messages.h"
#include "dates/date_time.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <ctime>
#include <fstream>

using namespace talvo;
using namespace talvo::testing_support;

namespace {

// A tree of this test's own beside the sample: three dated versions of one
// file, each holding its own text, four days apart.
const QString kOwnFolder = QStringLiteral("Filtre");
const std::vector<TDateTime> kOwnVersions{EncodeDateChecked(2025, 3, 1) + 0.25,
                                          EncodeDateChecked(2025, 3, 5) + 0.25,
                                          EncodeDateChecked(2025, 3, 9) + 0.25};

std::string OwnVersionText(std::size_t index)
{
    return "version " + std::to_string(index + 1);
}

void MakeOwnTree(const TTestServers &servers)
{
    const std::filesystem::path folder = servers.chroot / "votrecompte" / kOwnFolder.toStdString();
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < kOwnVersions.size(); ++i)
        std::ofstream(folder / ("DATET" + DateToHex(kOwnVersions[i]).toStdString() + "-rapport.doc.fic"))
            << OwnVersionText(i);
}

QStringList ShownVersionNumbers(TFormSFTP &window)
{
    const QAbstractItemModel &model = *window.List().CurrentView()->model();
    QStringList numbers;
    for (int row = 0; row < model.rowCount(); ++row)
        if (const QString number = model.index(row, 3).data().toString(); !number.isEmpty())
            numbers << number;
    return numbers;
}

// The restore starts the progress window; the listing that follows its end
// shows the window's way back to idle.
// Chooses the menu item of that name, as a click on it does.
void Choose(TFormSFTP &window, const char *item)
{
    window.findChild<QAction *>(QLatin1String(item))->trigger();
}

bool RestoreAndWait(TFormSFTP &window, const char *item)
{
    QSignalSpy shown(&window, &TFormSFTP::ListingShown);
    Choose(window, item);
    if (!window.JobDialogs().Progress().isVisible())
        return false;
    return shown.wait(kWindowWaitMs);
}

// Chooses the filter dialog's item (and dates) and leaves it with the button
// once it shows: the dialog runs modally inside the command.
void AnswerFilterDialog(TFormSFTP &window, int item, QDate from = {}, QDate to = {},
                        const QString &button = QStringLiteral("OKBtn"))
{
    TFFiltreDates &dialog = window.FilterDates();
    auto *tick = new QTimer(&dialog);
    QObject::connect(tick, &QTimer::timeout, &dialog, [tick, &dialog, item, from, to, button] {
        if (!dialog.isVisible())
            return;
        tick->deleteLater();
        tick->stop();
        dialog.findChild<QAbstractButton *>(QStringLiteral("radiogroupe%1").arg(item))->click();
        if (from.isValid()) {
            dialog.findChild<QDateEdit *>(QStringLiteral("dateDebut"))->setDate(from);
            dialog.findChild<QDateEdit *>(QStringLiteral("dateFin"))->setDate(to);
        }
        dialog.findChild<QAbstractButton *>(button)->click();
    });
    tick->start(10);
}

// The process's time zone for the life of the object; the one before comes back.
class TTimeZoneForTest {
public:
    explicit TTimeZoneForTest(const char *zone)
        : before_(qgetenv("TZ")), hadOne_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        ::tzset();
    }
    ~TTimeZoneForTest()
    {
        if (hadOne_)
            qputenv("TZ", before_);
        else
            qunsetenv("TZ");
        ::tzset();
    }
    TTimeZoneForTest(const TTimeZoneForTest &) = delete;
    TTimeZoneForTest &operator=(const TTimeZoneForTest &) = delete;

private:
    QByteArray before_;
    bool hadOne_;
};

QString FrenchText(const char *key)
{
    return MainTable().Message(QLatin1String(key), Language::Francais);
}

QString ReadFile(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return QString::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
}

QMessageBox *ShownBox(TFormSFTP &window)
{
    for (QMessageBox *box : window.findChildren<QMessageBox *>())
        if (box->isVisible())
            return box;
    return nullptr;
}

} // namespace

class RestoreWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        peers_ = TShellFixture::StartServers();
        if (!peers_)
            QSKIP("the test sshd needs root");
        sample_ = SampleSet();
        if (sample_)
            QCOMPARE(ServeAccountSet(peers_->Servers(), *sample_), QString());
        MakeOwnTree(peers_->Servers());
    }

    void cleanupTestCase() { peers_.reset(); }

    void init() { UpdateStrings(Language::Francais); }

    // Versions, a folder, and versions again with the wrong PIN in the
    // settings: the files the sample's scenarios expect, byte for byte.
    void restore_givesTheSampleScenariosFiles_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("two versions") << QStringLiteral("versions_right_pin");
        QTest::newRow("a folder and its newest versions") << QStringLiteral("walk_mes_documents");
        QTest::newRow("wrong PIN, then the right one typed") << QStringLiteral("wrong_pin_then_right");
    }

    void restore_givesTheSampleScenariosFiles()
    {
        QFETCH(QString, scenario);
        if (!sample_)
            QSKIP("the sample account set is missing");
        const TScenario *found = SampleScenario(scenario);
        QVERIFY(found);
        const TScenario &wanted = *found;
        const TScenarioPlaces places;
        TRestoreWindow restore(peers_->Servers(), wanted.pin, places);
        TFormSFTP &window = restore.Window();
        TQuestionAnswerer answerer(window, QStringLiteral("annuler"), wanted.pinDialog.newPin);
        QVERIFY(Connect(window));
        QVERIFY(OpenRows(window, RemoteSteps(wanted.remoteDir)));
        QStringList names;
        for (const TSelectedEntry &entry : wanted.select)
            names << entry.name;
        SelectRows(window, names);
        TAnsweredPicker &picker = PickFolder(window, places.Destination());
        // The restore names itself in the caption, which the transfers' figures follow.
        TFormProgressSFTP &progress = window.JobDialogs().Progress();
        progress.setWindowTitle(QString());
        QStringList captions;
        QObject::connect(&progress, &QWidget::windowTitleChanged, &progress,
                         [&captions](const QString &caption) { captions << caption; });

        QVERIFY(RestoreAndWait(window, "Rcuprer1"));
        QCOMPARE(picker.titles, QStringList{QStringLiteral("Choisissez le dossier de destination")});
        QCOMPARE(captions.value(0), FrenchText("strsProgressionAction"));
        for (const QString &caption : captions.mid(1))
            QVERIFY2(caption.startsWith(Messages()->strsBaseCaption + QStringLiteral(": ")), qPrintable(caption));
        QVERIFY(!progress.isVisible());
        TScenarioOutcome outcome;
        outcome.jobResult = restore.JobResult().value_or(-1);
        outcome.pinDialogsShown = answerer.pinDialogs;
        outcome.errorBoxShown = answerer.boxes.contains(Messages()->strsErreurExecution);
        const QStringList differences = CheckScenario(wanted, places, outcome);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
        QCOMPARE(answerer.overwriteQuestions, 0);
    }

    // A second restore of the same versions meets the first one's files; the
    // answer decides whether a file the user changed since is kept.
    void overwrite_answerDecidesWhatTheFileHolds_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("Oui") << QStringLiteral("oui") << true;
        QTest::newRow("Oui pour tous") << QStringLiteral("ouiTous") << true;
        QTest::newRow("Non") << QStringLiteral("non") << false;
        QTest::newRow("Non pour tous") << QStringLiteral("nonTous") << false;
    }

    void overwrite_answerDecidesWhatTheFileHolds()
    {
        QFETCH(QString, button);
        QFETCH(bool, replaced);
        if (!sample_)
            QSKIP("the sample account set is missing");
        const TScenario *found = SampleScenario(QStringLiteral("versions_right_pin"));
        QVERIFY(found);
        const TScenario &wanted = *found;
        const TScenarioPlaces places;
        std::filesystem::create_directories(places.Destination());
        const std::filesystem::path lettre = places.Destination() / "lettre.txt";
        std::ofstream(lettre) << "changed by the user";
        TRestoreWindow restore(peers_->Servers(), wanted.pin, places);
        TFormSFTP &window = restore.Window();
        TQuestionAnswerer answerer(window, button, {});
        QVERIFY(Connect(window));
        QVERIFY(OpenRows(window, RemoteSteps(wanted.remoteDir)));
        SelectRows(window, {wanted.select[0].name});
        PickFolder(window, places.Destination());

        QVERIFY(RestoreAndWait(window, "Restaurer1"));
        QCOMPARE(answerer.overwriteQuestions, 1);
        const QString expected = wanted.expected.files[0].sha256;
        QCOMPARE(FileSha256(lettre) == expected, replaced);
        if (!replaced)
            QCOMPARE(ReadFile(lettre), QStringLiteral("changed by the user"));
    }

    void unwritableFolder_saysSoAndStartsNoJob()
    {
        const TScenarioPlaces places;
        TRestoreWindow restore(peers_->Servers(), {}, places);
        TFormSFTP &window = restore.Window();
        QVERIFY(Connect(window));
        QVERIFY(OpenRows(window, {kOwnFolder}));
        SelectRows(window, {}, QStringLiteral("rapport.doc"));
        std::filesystem::create_directories(places.Box());
        std::ofstream(places.Box() / "plain") << "a file, not a folder";
        const std::filesystem::path refused = places.Box() / "plain" / "below";
        PickFolder(window, refused);

        Choose(window, "Rcuprer1");
        QMessageBox *box = ShownBox(window);
        QVERIFY(box);
        QCOMPARE(box->text(), FormatCatalogueText(FrenchText("strsNowriteDir"),
                                                  {QString::fromStdString(refused.string())}));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        box->done(QMessageBox::Ok);
        QCOMPARE(window.PendingStep(), 0);
        QVERIFY(window.Browser()->Idle());
        QVERIFY(!window.JobDialogs().Progress().isVisible());
        QVERIFY(!restore.JobResult());
    }

    void parentRowAlone_startsNothing()
    {
        const TScenarioPlaces places;
        TRestoreWindow restore(peers_->Servers(), {}, places);
        TFormSFTP &window = restore.Window();
        QVERIFY(Connect(window));
        QVERIFY(OpenRows(window, {kOwnFolder}));
        for (QAction *item : window.Menus().restoreItems)
            QVERIFY2(!item->isEnabled(), qPrintable(item->objectName()));
        SelectRows(window, {}, Messages()->strsDossierParent);
        for (QAction *item : window.Menus().restoreItems)
            QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
        TAnsweredPicker &picker = PickFolder(window, places.Destination());

        Choose(window, "Restaurer1");
        QCOMPARE(picker.titles.size(), 1);
        QVERIFY(!ShownBox(window));
        QCOMPARE(window.PendingStep(), 0);
        QVERIFY(window.Browser()->Idle());
        QVERIFY(!window.JobDialogs().Progress().isVisible());
        QVERIFY(!restore.JobResult());
        QVERIFY(!std::filesystem::exists(places.Destination() / "__tmp__.tmp"));
    }

    // Hidden versions keep their numbers: a version is numbered by its place
    // among all versions of its file, not among the shown ones.
    void filterByDate_hidesVersionsAndKeepsTheirNumbers()
    {
        const TScenarioPlaces places;
        TRestoreWindow restore(peers_->Servers(), {}, places);
        TFormSFTP &window = restore.Window();
        QVERIFY(Connect(window));
        QVERIFY(OpenRows(window, {kOwnFolder}));
        QCOMPARE(ShownVersionNumbers(window), (QStringList{"1", "2", "3"}));

        const struct {
            int item;
            QDate from;
            QDate to;
            QStringList shown;
        } choices[] = {
            {4, QDate(2025, 3, 4), QDate(2025, 3, 6), {"2"}},
            {4, QDate(2025, 3, 4), QDate(2025, 3, 10), {"2", "3"}},
            {4, QDate(2025, 2, 1), QDate(2025, 3, 2), {"1"}},
            {0, {}, {}, {"1", "2", "3"}},
        };
        for (const auto &choice : choices) {
            QSignalSpy shown(&window, &TFormSFTP::ListingShown);
            AnswerFilterDialog(window, choice.item, choice.from, choice.to);
            Choose(window, choice.item == 0 ? "Filtrerpardate1" : "Filtrerpardate2");
            QVERIFY(shown.wait(kWindowWaitMs));
            QCOMPARE(ShownVersionNumbers(window), choice.shown);
        }

        // "Annuler" keeps the filter and lists nothing again.
        AnswerFilterDialog(window, 4, QDate(2025, 3, 4), QDate(2025, 3, 6), QStringLiteral("CancelBtn"));
        Choose(window, "Filtrerpardate1");
        QCOMPARE(window.PendingStep(), 0);
        QVERIFY(window.Browser()->Idle());
        QCOMPARE(ShownVersionNumbers(window), (QStringList{"1", "2", "3"}));
    }

    // The folder's newest version inside the range is the one restored.
    void restoreWithFilter_takesTheNewestVersionInTheRange()
    {
        const TScenarioPlaces places;
        TRestoreWindow restore(peers_->Servers(), {}, places);
        TFormSFTP &window = restore.Window();
        TQuestionAnswerer answerer(window, QStringLiteral("annuler"), {});
        QVERIFY(Connect(window));
        SelectRows(window, {}, kOwnFolder);
        TAnsweredPicker &picker = PickFolder(window, places.Destination());

        // A filter left with "Annuler" restores nothing and asks for no folder.
        AnswerFilterDialog(window, 4, QDate(2025, 2, 1), QDate(2025, 3, 6), QStringLiteral("CancelBtn"));
        Choose(window, "Restaureravecfiltre1");
        QVERIFY(picker.titles.isEmpty());
        QVERIFY(!window.JobDialogs().Progress().isVisible());

        AnswerFilterDialog(window, 4, QDate(2025, 2, 1), QDate(2025, 3, 6));
        QVERIFY(RestoreAndWait(window, "Rcupreravecunfiltre1"));
        QCOMPARE(restore.JobResult(), std::optional<int>(0));
        QCOMPARE(ReadFile(places.Destination() / kOwnFolder.toStdString() / "rapport.doc"),
                 QString::fromStdString(OwnVersionText(1)));
    }

    // Twelve hours west of Greenwich the versions fall on the evening before
    // their UTC day: a range ending on 9 March (at 00:00) holds version 3 in
    // local time, and the restore must take the version the list shows.
    void restoreWithFilter_outsideUtc_takesWhatTheListShows()
    {
        const TTimeZoneForTest zone("Etc/GMT+12");
        const TScenarioPlaces places;
        TRestoreWindow restore(peers_->Servers(), {}, places);
        TFormSFTP &window = restore.Window();
        TQuestionAnswerer answerer(window, QStringLiteral("annuler"), {});
        QVERIFY(Connect(window));
        QVERIFY(OpenRows(window, {kOwnFolder}));
        QSignalSpy shown(&window, &TFormSFTP::ListingShown);
        AnswerFilterDialog(window, 4, QDate(2025, 3, 4), QDate(2025, 3, 9));
        Choose(window, "Filtrerpardate1");
        QVERIFY(shown.wait(kWindowWaitMs));
        QCOMPARE(ShownVersionNumbers(window), (QStringList{"2", "3"}));

        QVERIFY(OpenRows(window, {Messages()->strsDossierParent}));
        SelectRows(window, {}, kOwnFolder);
        PickFolder(window, places.Destination());
        QVERIFY(RestoreAndWait(window, "Restaurer1"));
        QCOMPARE(restore.JobResult(), std::optional<int>(0));
        QCOMPARE(ReadFile(places.Destination() / kOwnFolder.toStdString() / "rapport.doc"),
                 QString::fromStdString(OwnVersionText(2)));
    }

private:
    const TScenario *SampleScenario(const QString &name) const
    {
        for (const TScenario &scenario : sample_->scenarios)
            if (scenario.name == name)
                return &scenario;
        return nullptr;
    }

    // The rows to open from the account root down to a remote folder.
    static QStringList RemoteSteps(const QString &remoteDir)
    {
        QStringList steps = remoteDir.split(u'/', Qt::SkipEmptyParts);
        steps.removeFirst(); // "votrecompte", the root the window shows as "/"
        return steps;
    }

    std::unique_ptr<TTestPeers> peers_;
    std::optional<TAccountSet> sample_;
};

QTEST_MAIN(RestoreWindowTest)
#include "restore_window_test.moc"
