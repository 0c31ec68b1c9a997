// The main window's online-disk commands against the real sshd test peer:
// the delete command (menu item and Delete key) inside and outside the online
// disk, local files dropped on the list, and the copy of the program and its
// accounts to a removable drive. Every question is answered by the test.
#include "answering_user.h"
#include "list_drop.h"
#include "shell_fixture.h"
#include "shown_list.h"

#include "browse/folder_tree_view.h"
#include "browse/version_list_view.h"
#include "dialogs/job_dialogs.h"
#include "dialogs/progress_form.h"
#include "shell/folder_picker.h"
#include "shell/form_sftp.h"

#include "catalogue/catalogue_format.h"
#include "catalogue/catalogue_tables.h"
#include "catalogue/global_messages.h"
#include "dates/date_time.h"
#include "disk/upload_name.h"
#include "test_peers.h"
#include "worker/real_jobs.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

#include <fstream>

using namespace talvo;
using namespace talvo::testing_support;

namespace fs = std::filesystem;

namespace {

// The user's pick of a folder, as the test gives it.
class TPickerAnswer : public TFolderPicker {
public:
    // Keeps the test's function; the title the window asks with is passed through, so a test can
    // record it and return any folder it likes.
    explicit TPickerAnswer(std::function<QString(const QString &title)> answer) : answer_(std::move(answer)) {}
    // Each browse runs the test's function once, and whatever it returns is the folder the window
    // goes on with.
    QString BrowseForFolder(const QString &title) override { return answer_(title); }

private:
    std::function<QString(const QString &title)> answer_;
};

// Bounds only: every wait ends on the awaited signal.
constexpr int kSignalWaitMs = 60000;

// The commands that ask the user before they start a job.
enum class TAskingCommand { Delete, DeleteWithShare, DropWithLink, Restore };

// Builds the name a dated version is stored under on the server: the fixed prefix, DateToHex of
// the date, a dash, the shown name and the suffix, so Dated(d, "a.txt") is the stored form of the
// row the list shows as "a.txt".
std::string Dated(TDateTime date, const std::string &name)
{
    return "DATET" + DateToHex(date).toStdString() + "-" + name + ".fic";
}

// The online disk holds two files, a folder with one file, and a folder
// itself named "_share"; a backup task lies beside it.
void MakeAccountTree(const TTestServers &servers)
{
    // The account's home lies under the sshd chroot, and its "_share" folder is the online disk
    // the tests open.
    const fs::path account = servers.chroot / "votrecompte";
    const fs::path share = account / "_share";
    // Removing the online disk first gives every test, through init, the same tree whatever an
    // earlier test deleted or uploaded.
    fs::remove_all(share);
    fs::create_directories(share / "docs");
    // A folder inside the online disk that bears the online disk's own name, for the tests where
    // deleting it is refused.
    fs::create_directories(share / "_share");
    fs::create_directories(account / "Travail");
    // Each temporary stream writes one byte and closes at the end of its statement; the distinct
    // dates keep every file a separate dated name.
    std::ofstream(share / Dated(45000.5, "a.txt")) << "a";
    std::ofstream(share / Dated(45001.5, "b.txt")) << "b";
    std::ofstream(share / "docs" / Dated(45002.5, "c.txt")) << "c";
    // "Travail" lies outside the online disk, for the tests where commands at the root are denied.
    std::ofstream(account / "Travail" / Dated(45003.5, "rapport.doc")) << "r";
    // Only the folders go through GiveToAccount, not the files written into them.
    for (const fs::path &made : {share, share / "docs", share / "_share", account / "Travail"})
        GiveToAccount(servers, made);
}

// Maps a shown name to its row; an absent name gives indexOf -1 and so an invalid index, which the
// callers check.
QModelIndex RowIndex(TFormSFTP &window, const QString &name)
{
    QAbstractItemView &view = *window.List().CurrentView();
    return view.model()->index(ShownNames(window).indexOf(name), 0);
}

// A click selects the row and a double click at the same centre opens it, as a user does; a failed
// QVERIFY2 here returns from this helper only, and the failure is still recorded for the test.
void OpenRow(TFormSFTP &window, const QString &name)
{
    QAbstractItemView &view = *window.List().CurrentView();
    const QModelIndex index = RowIndex(window, name);
    QVERIFY2(index.isValid(), qPrintable(name));
    const QPoint place = view.visualRect(index).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, place);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, place);
}

void SelectRows(TFormSFTP &window, const QStringList &names)
{
    QAbstractItemView &view = *window.List().CurrentView();
    // Clearing first makes the call replace the selection, so an empty list leaves no row
    // selected.
    view.selectionModel()->clearSelection();
    for (const QString &name : names) {
        const QModelIndex index = RowIndex(window, name);
        QVERIFY2(index.isValid(), qPrintable(name));
        // Whole rows are selected, as a click on the list would select them.
        view.selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// The centre of a row, used as the point a drop lands on.
QPoint RowPlace(TFormSFTP &window, const QString &name)
{
    return window.List().CurrentView()->visualRect(RowIndex(window, name)).center();
}

QString Denied()
{
    // The error every refused delete outside the online disk shows, with the online disk's name
    // put into the catalogue text.
    return FormatCatalogueText(Messages()->strsDeleteDenied, {Messages()->strsPartage});
}

QByteArray Read(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as a marker, so a comparison fails showing it instead of
    // empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // The bytes reach the disk when the QFile is destroyed at the end of the helper, before the
    // caller reads or copies the file.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Each test starts from a rebuilt account tree and a new window over a new fixture; the sshd peers
// are started once for the whole run.
class DiskWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        peers_ = TShellFixture::StartServers();
        // Without the peers every test would fail, so the whole case is skipped instead.
        if (!peers_)
            QSKIP("the test sshd needs root");
    }

    void cleanupTestCase() { peers_.reset(); }

    void init()
    {
        // The tree is rebuilt before the window exists, so its first listing sees the same files
        // in every test.
        MakeAccountTree(peers_->Servers());
        fixture_ = std::make_unique<TShellFixture>();
        fixture_->UseServer(peers_->Servers());
        // A fresh answering user drops the questions and the answer left by the previous test.
        user_ = TAnsweringUser();
        TShellEnvironment environment = fixture_->Environment();
        // Commands then run real jobs against the sshd peer instead of the fixture's own table.
        environment.jobs = RealJobTable();
        // Both files lie in the fixture folder, where the removable-drive tests write them before
        // comparing the copies.
        environment.accountsFile = fixture_->folder.filePath(QStringLiteral("accounts.xml"));
        environment.programFile = fixture_->folder.filePath(QStringLiteral("talvo-explorer"));
        window_ = std::make_unique<TFormSFTP>(environment, QStringList{QStringLiteral("explorer")});
        // Every message box goes to user_, which records its kind and text and returns
        // user_.answer.
        window_->SetAskUser(user_.Asker());
        window_->show();
    }

    void cleanup()
    {
        // The window is released before the fixture its environment came from.
        window_.reset();
        fixture_.reset();
    }

    void delete_inTheOnlineDisk_removesOnTheServerOnceConfirmed()
    {
        ConnectAndOpenOnlineDisk();
        SelectRows(*window_, {QStringLiteral("a.txt"), QStringLiteral("docs")});

        // Refusing the confirmation must leave no step pending and the file still on the server.
        user_.answer = QMessageBox::No;
        window_->Menus().deleteItem->trigger();
        QCOMPARE(user_.Texts(), QStringList{Messages()->strsConfirmationSuppression});
        QCOMPARE(window_->PendingStep(), 0);
        QVERIFY(fs::exists(Share() / Dated(45000.5, "a.txt")));

        user_.answer = QMessageBox::Yes;
        QSignalSpy shown(window_.get(), &TFormSFTP::ListingShown);
        window_->Menus().deleteItem->trigger();
        // The listing is shown again once the delete job has ended, so the server can be checked
        // after this wait.
        QVERIFY(shown.wait(kSignalWaitMs));
        QVERIFY(!fs::exists(Share() / Dated(45000.5, "a.txt")));
        QVERIFY(!fs::exists(Share() / "docs"));
        QVERIFY(fs::exists(Share() / Dated(45001.5, "b.txt")));
        QVERIFY(!ShownNames(*window_).contains(QStringLiteral("a.txt")));
        QVERIFY(!ShownNames(*window_).contains(QStringLiteral("docs")));
        // One confirmation per trigger; the accepted one was asked as a warning.
        QCOMPARE(user_.asked.size(), std::size_t(2));
        QCOMPARE(user_.asked[1].kind, TMessageKind::Warning);
    }

    // The Delete key works from any control of the window, like the menu item.
    void delete_outsideTheOnlineDisk_isDeniedByMenuAndKey()
    {
        Connect();
        QCOMPARE(PathBox(*window_), QStringLiteral("/"));
        SelectRows(*window_, {QStringLiteral("Travail")});
        window_->Menus().deleteItem->trigger();
        QTest::keyClick(window_->List().CurrentView(), Qt::Key_Delete);
        QTest::keyClick(&window_->Tree(), Qt::Key_Delete);
        // Menu item, list key and tree key each give the same error, three texts in all.
        QCOMPARE(user_.Texts(), QStringList(3, Denied()));
        QCOMPARE(user_.asked[0].kind, TMessageKind::Error);
        QCOMPARE(window_->PendingStep(), 0);
        QVERIFY(fs::exists(peers_->Servers().chroot / "votrecompte" / "Travail"));
    }

    // Nothing is asked nor deleted without a selection, nor with one while
    // the window is still opening a folder.
    void delete_withoutSelectionOrWhileBusy_doesNothing()
    {
        // Before any connection, the command neither asks nor starts anything.
        window_->DeleteCommand();
        ConnectAndOpenOnlineDisk();
        SelectRows(*window_, {});
        window_->DeleteCommand();
        QVERIFY(user_.asked.empty());

        user_.answer = QMessageBox::Yes;
        QSignalSpy shown(window_.get(), &TFormSFTP::ListingShown);
        // The click selects the folder; the double click starts opening it.
        OpenRow(*window_, QStringLiteral("docs"));
        QCOMPARE(window_->List().SelectedRows().size(), std::size_t(1));
        // The row is selected but the folder is still opening, so the window is busy when the
        // command comes.
        QVERIFY(window_->PendingStep() != 0);
        window_->DeleteCommand();
        QVERIFY(user_.asked.empty());
        // Even once the folder is shown, the refused command asks nothing afterwards.
        QVERIFY(shown.wait(kSignalWaitMs));
        QVERIFY(user_.asked.empty());
        QVERIFY(fs::exists(Share() / "docs"));
    }

    void delete_ofTheOnlineDiskItself_isRefusedAndTheRestDeleted()
    {
        ConnectAndOpenOnlineDisk();
        // A folder named "_share" inside the online disk.
        SelectRows(*window_, {QStringLiteral("_share"), QStringLiteral("b.txt")});
        user_.answer = QMessageBox::Yes;
        QSignalSpy shown(window_.get(), &TFormSFTP::ListingShown);
        QTest::keyClick(window_->List().CurrentView(), Qt::Key_Delete);
        QVERIFY(shown.wait(kSignalWaitMs));
        // First the confirmation, then one notice that the online disk is kept, while the other
        // selected file is still deleted.
        QCOMPARE(user_.Texts(), (QStringList{Messages()->strsConfirmationSuppression,
                                             FormatCatalogueText(Messages()->strsDeleteProhibition,
                                                                 {Messages()->strsPartage})}));
        QVERIFY(fs::exists(Share() / "_share"));
        QVERIFY(!fs::exists(Share() / Dated(45001.5, "b.txt")));
    }

    void drop_onTheList_uploadsUnderTheDatedName()
    {
        ConnectAndOpenOnlineDisk();
        const QString local = LocalFile("note du jour.txt", "contenu");
        // The name the file must get on the server is computed from the same local path the drop
        // sends.
        const std::string dated = DatedUploadName(fs::path(local.toStdString())).toStdString();

        QSignalSpy shown(window_.get(), &TFormSFTP::ListingShown);
        QVERIFY(DropOnList(*window_, EmptyPlace(*window_), {local}));
        QVERIFY(shown.wait(kSignalWaitMs));
        QVERIFY(user_.asked.empty());
        // The bytes arrive under the dated name, while the list shows the plain name.
        QCOMPARE(Read(QString::fromStdString((Share() / dated).string())), QByteArray("contenu"));
        QVERIFY(ShownNames(*window_).contains(QStringLiteral("note du jour.txt")));

        // Onto a folder's row: into that folder.
        QVERIFY(DropOnList(*window_, RowPlace(*window_, QStringLiteral("docs")), {local}));
        // The spy waits for a new signal, so this wait covers the second drop only.
        QVERIFY(shown.wait(kSignalWaitMs));
        // The same local file gives the same dated name, now inside the folder it was dropped on.
        QVERIFY(fs::exists(Share() / "docs" / dated));
    }

    // A version row is no folder: a drop there goes into the shown folder
    // instead of ending the connection on a folder that does not exist.
    void drop_onAVersionRow_goesIntoTheShownFolder()
    {
        ConnectAndOpenOnlineDisk();
        const QString local = LocalFile("x.txt", "x");
        QSignalSpy shown(window_.get(), &TFormSFTP::ListingShown);
        QVERIFY(DropOnList(*window_, RowPlace(*window_, QStringLiteral("a.txt")), {local}));
        QVERIFY(shown.wait(kSignalWaitMs));
        QVERIFY(fs::exists(Share() / DatedUploadName(fs::path(local.toStdString())).toStdString()));
        // The connection survives the drop on a file's row.
        QVERIFY(window_->Connected());
    }

    void drop_intoTheRoot_isRefused()
    {
        Connect();
        QVERIFY(DropOnList(*window_, EmptyPlace(*window_), {LocalFile("x.txt", "x")}));
        // The refusal arrives through the event loop, hence the polling comparison.
        QTRY_COMPARE(user_.Texts(), QStringList{Messages()->strsRefuse});
        QCOMPARE(user_.asked[0].kind, TMessageKind::Error);
        QCOMPARE(window_->PendingStep(), 0);
        // Nothing pending and the browser idle show that no job was started for the refused drop.
        QVERIFY(window_->Browser()->Idle());
    }

    void drop_ofLinksAndPipes_sendsOnlyTheFiles()
    {
        ConnectAndOpenOnlineDisk();
        const QString file = LocalFile("vrai.txt", "vrai");
        const QString link = fixture_->folder.filePath(QStringLiteral("lien.txt"));
        const QString pipe = fixture_->folder.filePath(QStringLiteral("tube"));
        fs::create_symlink(file.toStdString(), link.toStdString());
        QCOMPARE(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);

        QSignalSpy shown(window_.get(), &TFormSFTP::ListingShown);
        QVERIFY(DropOnList(*window_, EmptyPlace(*window_), {link, file, pipe}));
        QVERIFY(shown.wait(kSignalWaitMs));
        // One notice lists the skipped entries, each on its own line in the order they were
        // dropped.
        QCOMPARE(user_.Texts(), QStringList{Messages()->strsPasSauv + u'\n' + link + u'\n' + pipe});
        QVERIFY(fs::exists(Share() / DatedUploadName(fs::path(file.toStdString())).toStdString()));
        for (const char *name : {"lien.txt", "tube"}) {
            // No name on the server may contain the link's or the pipe's name, whatever form an
            // upload would give it.
            for (const fs::directory_entry &entry : fs::directory_iterator(Share()))
                QVERIFY2(entry.path().filename().string().find(name) == std::string::npos, name);
        }

        // Only links: no job at all.
        user_.asked.clear();
        // With only skipped entries the notice still comes, but no step starts.
        QVERIFY(DropOnList(*window_, EmptyPlace(*window_), {link}));
        QTRY_COMPARE(user_.asked.size(), std::size_t(1));
        QCOMPARE(window_->PendingStep(), 0);
    }

    void drag_isTakenOnlyWhenConnectedIdleAndLocal()
    {
        const QString local = LocalFile("x.txt", "x");
        // Before connecting, the list does not take the drop.
        QVERIFY(!DropOnList(*window_, QPoint(10, 10), {local}));
        Connect();
        QWidget *viewport = window_->List().CurrentView()->viewport();
        QMimeData remote;
        remote.setUrls({QUrl(QStringLiteral("https://talvo.example/x.txt"))});
        // A drag of a non-local URL is not accepted even while connected and idle.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &remote, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &enter);
        QVERIFY(!enter.isAccepted());
        QSignalSpy ended(window_.get(), &TFormSFTP::WorkerEnded);
        // While connected the same command ends the connection, and WorkerEnded marks that end.
        window_->ConnectCommand(); // disconnects
        QVERIFY(ended.wait(kSignalWaitMs));
        // Once disconnected, local files are refused again, and no question was asked along the
        // way.
        QVERIFY(!DropOnList(*window_, QPoint(10, 10), {local}));
        QVERIFY(user_.asked.empty());
    }

    // The user disconnects (notification menu) while a command waits for an
    // answer: the rows the command was given are gone, and the command ends
    // there instead of starting a job on the ending connection.
    void disconnectWhileACommandAsks_startsNoJob_data()
    {
        QTest::addColumn<int>("command");
        // The message box during which the user disconnects, counted from
        // 1; 0: the folder picker.
        QTest::addColumn<int>("question");
        // A single confirmation, during which the user disconnects.
        QTest::newRow("delete, confirmation") << int(TAskingCommand::Delete) << 1;
        // The second box is the notice that the online disk is kept.
        QTest::newRow("delete, online disk kept") << int(TAskingCommand::DeleteWithShare) << 2;
        QTest::newRow("drop, files not sent") << int(TAskingCommand::DropWithLink) << 1;
        // The disconnection happens while the folder picker is open.
        QTest::newRow("restore, folder picker") << int(TAskingCommand::Restore) << 0;
    }

    void disconnectWhileACommandAsks_startsNoJob()
    {
        QFETCH(int, command);
        QFETCH(int, question);
        ConnectAndOpenOnlineDisk();
        bool disconnected = false;
        auto disconnect = [&] {
            disconnected = true;
            // Goes through the notification menu item, the way the user disconnects.
            window_->Menus().notificationConnect->trigger();
        };
        int asked = 0;
        window_->SetAskUser([&](TMessageKind, const QString &, QMessageBox::StandardButtons) {
            // Disconnects inside the chosen box, then answers Yes, so the command would go on
            // unless it checks the connection.
            if (++asked == question)
                disconnect();
            return QMessageBox::Yes;
        });
        QTemporaryDir destination;
        // The picker returns an empty temporary folder, so a restore that ran anyway would leave
        // files in it.
        window_->SetFolderPicker(std::make_unique<TPickerAnswer>([&](const QString &) {
            if (question == 0)
                disconnect();
            return destination.path();
        }));
        QSignalSpy ended(window_.get(), &TFormSFTP::WorkerEnded);

        switch (TAskingCommand(command)) {
        case TAskingCommand::Delete:
            SelectRows(*window_, {QStringLiteral("a.txt"), QStringLiteral("docs")});
            window_->DeleteCommand();
            break;
        case TAskingCommand::DeleteWithShare:
            SelectRows(*window_, {QStringLiteral("_share"), QStringLiteral("b.txt")});
            window_->DeleteCommand();
            break;
        case TAskingCommand::DropWithLink: {
            const QString file = LocalFile("vrai.txt", "vrai");
            const QString link = fixture_->folder.filePath(QStringLiteral("lien.txt"));
            fs::create_symlink(file.toStdString(), link.toStdString());
            QVERIFY(DropOnList(*window_, EmptyPlace(*window_), {link, file}));
            // The drop's question comes later from the event loop, so the test waits for it before
            // checking.
            QTRY_VERIFY(disconnected);
            break;
        }
        case TAskingCommand::Restore:
            SelectRows(*window_, {QStringLiteral("a.txt")});
            window_->RestoreCommand();
            break;
        }
        QVERIFY(disconnected);
        QVERIFY(!window_->JobRunning());
        QCOMPARE(window_->PendingStep(), 0);
        // No job, no pending step and no progress window after the disconnection.
        QVERIFY(!window_->JobDialogs().Progress().isVisible());
        // The drop's question came from the event loop, which may have seen the end already.
        QVERIFY(!ended.isEmpty() || ended.wait(kSignalWaitMs));
        QVERIFY(!window_->Connected());
        // Every file and folder the commands were given is still on the server.
        QVERIFY(fs::exists(Share() / Dated(45000.5, "a.txt")));
        QVERIFY(fs::exists(Share() / Dated(45001.5, "b.txt")));
        QVERIFY(fs::exists(Share() / "docs"));
        QVERIFY(fs::is_empty(destination.path().toStdString()));
    }

    void removableDrive_copiesAccountsAndProgramAndAsksBeforeReplacing()
    {
        QTemporaryDir drive;
        QString title;
        window_->SetFolderPicker(std::make_unique<TPickerAnswer>([&](const QString &asked) {
            title = asked;
            return drive.path();
        }));
        Write(fixture_->folder.filePath(QStringLiteral("accounts.xml")), "comptes");
        Write(fixture_->folder.filePath(QStringLiteral("talvo-explorer")), "programme");
        QAction *usb = window_->findChild<QAction *>(QStringLiteral("versUSB"));
        const QDir copies(drive.filePath(QStringLiteral("talvo Explorer")));

        usb->trigger();
        // The picker was asked with this title; the first copy has nothing to replace, so no
        // question is asked.
        QCOMPARE(title, QStringLiteral("Choisissez le dossier de destination"));
        QVERIFY(user_.asked.empty());
        // The accounts file is copied under the name explorer.cfg into a fixed subfolder of the
        // chosen folder.
        QCOMPARE(Read(copies.filePath(QStringLiteral("explorer.cfg"))), QByteArray("comptes"));
        QCOMPARE(Read(copies.filePath(QStringLiteral("talvo-explorer"))), QByteArray("programme"));

        Write(fixture_->folder.filePath(QStringLiteral("accounts.xml")), "comptes 2");
        user_.answer = QMessageBox::No;
        usb->trigger();
        const QString question = Messages()->strsExisteDeja +
                                 copies.filePath(QStringLiteral("explorer.cfg")) + QStringLiteral("\n\r") +
                                 Messages()->strsRecrire;
        // Both copies now exist on the drive, and two questions come, the first about the accounts
        // copy.
        QCOMPARE(user_.asked.size(), std::size_t(2));
        QCOMPARE(user_.asked[0].text, question);
        QCOMPARE(user_.asked[0].kind, TMessageKind::Warning);
        // Answering No keeps the copy already on the drive.
        QCOMPARE(Read(copies.filePath(QStringLiteral("explorer.cfg"))), QByteArray("comptes"));

        user_.answer = QMessageBox::Yes;
        usb->trigger();
        // Answering Yes replaces it with the new accounts.
        QCOMPARE(Read(copies.filePath(QStringLiteral("explorer.cfg"))), QByteArray("comptes 2"));
    }

    void removableDrive_withoutAChoice_copiesNothing()
    {
        QTemporaryDir drive;
        bool asked = false;
        window_->SetFolderPicker(std::make_unique<TPickerAnswer>([&](const QString &) {
            asked = true;
            // The user closes the picker without a folder.
            return QString();
        }));
        window_->findChild<QAction *>(QStringLiteral("versUSB"))->trigger();
        QVERIFY(asked);
        QVERIFY(!QDir(drive.filePath(QStringLiteral("talvo Explorer"))).exists());
        // No subfolder is made and the drive stays empty.
        QVERIFY(QDir(drive.path()).isEmpty());
    }

private:
    // The online disk's folder as the server keeps it, for checks made outside the window.
    fs::path Share() const { return peers_->Servers().chroot / "votrecompte" / "_share"; }

    QString LocalFile(const char *name, const QByteArray &bytes) const
    {
        // Local files are made in the fixture folder, which is released in cleanup.
        const QString path = fixture_->folder.filePath(QLatin1String(name));
        Write(path, bytes);
        return path;
    }

    void Connect()
    {
        QSignalSpy shown(window_.get(), &TFormSFTP::ListingShown);
        // Waiting for the first listing ensures the connection is made and the root is shown.
        window_->ConnectCommand();
        QVERIFY(shown.wait(kSignalWaitMs));
        // The waiting window of the connection test took the activation;
        // the window's keys need it back, as a window manager gives it.
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    void ConnectAndOpenOnlineDisk()
    {
        Connect();
        QSignalSpy shown(window_.get(), &TFormSFTP::ListingShown);
        // The online disk's row is shown under its catalogue name, which is also the name of the
        // path box's only part.
        OpenRow(*window_, Messages()->strsPartage);
        QVERIFY(shown.wait(kSignalWaitMs));
        QCOMPARE(PathBox(*window_), u'/' + Messages()->strsPartage);
    }

    std::unique_ptr<TTestPeers> peers_;
    std::unique_ptr<TShellFixture> fixture_;
    std::unique_ptr<TFormSFTP> window_;
    TAnsweringUser user_;
};

// Builds the application and runs the private slots in turn, with init and cleanup around each
// test.
QTEST_MAIN(DiskWindowTest)
#include "disk_window_test.moc"
