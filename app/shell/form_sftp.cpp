/*
 * The main window's construction, its show sequence, the connect path and the worker's start and
 * end. A connect goes from ConnectCommand through the stored password or the password form to
 * TestPassword, which runs a TConnectionTest; its Finished reaches TestEnded, which on success
 * starts the worker and marks the window connected. The worker's thread end comes back queued to
 * BrowserTerminate, which clears connected_. test_ and browser_ are the shared state: a test
 * present blocks further connect commands, and the window is connected while browser_ runs.
 * Closing hides the window; QuitCommand ends the program.
 */
#include "shell/form_sftp.h"

#include "browse/browse_view.h"
#include "browse/folder_tree_view.h"
#include "browse/icon_images.h"
#include "browse/version_list_view.h"
#include "dialogs/filter_dates_form.h"
#include "shell/account_panel.h"
#include "dialogs/job_dialogs.h"
#include "dialogs/busy_gauge.h"
#include "dialogs/info_windows.h"
#include "options/account_tester.h"
#include "options/add_user_dialog.h"
#include "options/options_dialog.h"
#include "shell/account_combo.h"
#include "shell/connection_test.h"
#include "shell/folder_picker.h"
#include "shell/menu_images.h"
#include "shell/password_form.h"
#include "shell/shell_menus.h"
#include "shell/tray_icon.h"
#include "shell/window_bridge.h"
#include "translation/captions.h"
#include "translation/dialog_captions.h"
#include "translation/language_menu.h"
#include "translation/qt_texts.h"
#include "translation/window_translator.h"

#include "catalogue/catalogue_tables.h"
#include "catalogue/global_messages.h"
#include "dates/time_zone.h"
#include "widgets/form_helpers.h"
#include "widgets/hint_duration.h"
#include "widgets/normal_opening.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <initializer_list>

namespace talvo {

namespace {

// A quit waits this long for the worker: its network waits end at once on
// Terminate, so only a stuck file system could make it longer.
constexpr int kQuitWaitMs = 10000;
// Every hint of the program stays up this long.
constexpr int kHintShowMs = 20000;

} // namespace

TFormSFTP::TFormSFTP(TShellEnvironment environment, QStringList arguments, QWidget *parent)
    : QMainWindow(parent), environment_(std::move(environment)), arguments_(std::move(arguments))
{
    NameFallbackIconTheme();
    // Everything below needs these controls: the menus, the busy gauge over gauge_ and the list's
    // popup menu.
    BuildControls();
    menus_ = BuildShellMenus(*this);
    BuildTray();
    // list_ is made by BuildBrowseView inside BuildControls, and the popup menu exists only once
    // BuildShellMenus has run.
    list_->AttachPopupMenu(*menus_.list);
    busy_ = new TBusyGauge(*gauge_, this);
    passwordForm_ = new TFPasswordForm(environment_.settings, this);
    jobDialogs_ = new TJobDialogs(*this);
    infoWindows_ = new TInfoWindows(*this);
    ConnectAboutCommand();
    bridge_ = new TWindowBridge(*this, this);
    SetViewHooks(BrowseHooks());
    BuildDiskCommands();
    // Reads language_ when asked, so the question follows a later language switch.
    protectionQuestion_ = [this] { return AskProtectionPassword(language_); };
    BuildRestoreCommands();
    // The window's own density by default; tests replace it through SetScreenDpi.
    screenDpi_ = [this] { return logicalDpiX(); };
    BuildAccountDialogs();
    // The dialogs of the window's own commands, opened again and again.
    for (QWidget *dialog :
         std::initializer_list<QWidget *>{passwordForm_, filterDates_, addUser_.get(), options_.get()})
        OpenNormalEachTime(*dialog);

    connect(connectButton_, &QPushButton::clicked, this, &TFormSFTP::ConnectCommand);
    connect(menus_.connect, &QAction::triggered, this, &TFormSFTP::ConnectCommand);
    connect(menus_.notificationConnect, &QAction::triggered, this, &TFormSFTP::ConnectCommand);
    connect(menus_.quit, &QAction::triggered, this, &TFormSFTP::QuitCommand);
    connect(menus_.notificationQuit, &QAction::triggered, this, &TFormSFTP::QuitCommand);
    connect(menus_.reduce, &QAction::triggered, this, &TFormSFTP::ToggleShown);
    connect(menus_.languages, &TLanguageMenu::LanguageChosen, this, &TFormSFTP::ChooseLanguage);
    // Only the open list emits it (TAccountCombo), as it closes on a choice.
    connect(accounts_, &QComboBox::activated, this, &TFormSFTP::AccountChosen);
    connect(menus_.settings, &QAction::triggered, this, &TFormSFTP::SettingsCommand);
    connect(menus_.notificationSettings, &QAction::triggered, this, &TFormSFTP::SettingsCommand);

    // Comes after every builder: Retranslate calls into each dialog, which must exist by now.
    ChooseStartLanguage();
    // A programmatic fill does not emit activated, so AccountChosen does not run here.
    FillAccounts();
    // Read once for the process: the list, its date filter and the restore
    // all shift the server's UTC dates by this one value.
    SetTimeZoneBias(TimeZoneBiasQuarters());
    // Parented to the window, which owns it.
    new THintDuration(kHintShowMs, this);
}

TFormSFTP::~TFormSFTP()
{
    // Release the worker's waits on this window before waiting for its thread.
    bridge_->Close();
    test_.reset();
    browser_.reset();
    options_.reset();
    addUser_.reset();
}

void TFormSFTP::BuildControls()
{
    // The object names are the ones the window's translation tables and menus refer to.
    auto *central = Named(new QWidget(this), "spSkinPanel1");
    accounts_ = Named(new TAccountCombo(central), "comptes");
    connectButton_ = Named(new QPushButton(central), "spSkinButton1");
    auto *addAccount = Named(new QPushButton(central), "spSkinButtonLabel3");
    addAccount->setFlat(true);
    // Drawn as a link but reached with Tab like any button: Enter activates
    // it as Space does.
    addAccount->setAutoDefault(true);
    connect(addAccount, &QPushButton::clicked, this, &TFormSFTP::AddAccountCommand);
    auto *quit = Named(new QPushButton(central), "spSkinButton4");
    connect(quit, &QPushButton::clicked, this, &TFormSFTP::QuitCommand);
    pathEdit_ = Named(new QLineEdit(central), "spSkinEdit1");
    // The remote path is shown, never typed.
    pathEdit_->setReadOnly(true);

    auto *views = new QSplitter(central);
    BuildBrowseView(*views);

    loadingPanel_ = Named(new QWidget(central), "spSkinPanel6");
    loadingLabel_ = Named(new QLabel(loadingPanel_), "spSkinStdLabelChargement");
    // Hidden until a connection test starts; Disconnect and an abandoned test hide it again.
    loadingLabel_->hide();
    (new QHBoxLayout(loadingPanel_))->addWidget(loadingLabel_);
    statusPanel_ = Named(new QWidget(central), "spSkinPanel5");
    statusLabel_ = new QLabel(statusPanel_);
    (new QHBoxLayout(statusPanel_))->addWidget(statusLabel_);
    statusPanel_->hide();
    gauge_ = Named(new QProgressBar(central), "spSkinGauge1");
    // A percentage, empty and without text until a job reports progress.
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    gauge_->setTextVisible(false);
    TAccountPanel *panel = BuildAccountPanel(*central);

    auto *top = new QHBoxLayout;
    // The account list takes the spare width of the top row, and the views below take the spare
    // height.
    top->addWidget(accounts_, 1);
    top->addWidget(connectButton_);
    top->addWidget(addAccount);
    top->addStretch();
    top->addWidget(quit);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(loadingPanel_, 1);
    bottom->addWidget(statusPanel_, 1);
    bottom->addWidget(gauge_);
    auto *layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addWidget(pathEdit_);
    layout->addWidget(views, 1);
    layout->addWidget(panel);
    layout->addLayout(bottom);
    setCentralWidget(central);
}

void TFormSFTP::ChooseStartLanguage()
{
    // An absent or unknown code gives French, but the menu gets the optional itself and not that
    // fallback.
    const std::optional<Language> chosen = LanguageFromCode(environment_.settings->Get_langue());
    language_ = chosen.value_or(Language::Francais);
    menus_.languages->Tick(chosen);
    UpdateStrings(language_);
    Retranslate();
}

void TFormSFTP::FillAccounts()
{
    accounts_->clear();
    accounts_->addItems(AccountNames(*environment_.accounts));
    accounts_->setCurrentIndex(environment_.accounts->Get_Active());
}

void TFormSFTP::ChooseLanguage(Language language)
{
    language_ = language;
    // Only the working settings change; nothing is saved here.
    environment_.settings->Set_langue(LanguageCode(language));
    menus_.languages->Tick(language);
    UpdateStrings(language);
    Retranslate();
    // Runs after Retranslate, since the translation overwrote every caption with its designed
    // text.
    UpdateCaptions(*this);
    // The translation gave every control its designed caption: the texts
    // that follow the program's state, the title and the shown account's
    // values are written again, in the new language.
    setWindowTitle(MainWindowCaption());
    ShowConnectionState();
    RetranslateBrowseView();
    panel_->Retranslate();
}

void TFormSFTP::ShowConnectionState()
{
    // The texts come from Messages(), so they follow the language set by UpdateStrings.
    connectButton_->setText(connected_ ? Messages()->strsSeDeconnecter : Messages()->strsSeConnecter);
    menus_.notificationConnect->setText(connected_ ? Messages()->strsDeconnecter : Messages()->strsConnecter);
}

void TFormSFTP::Retranslate()
{
    // Qt's texts first: the catalogue's go over those of Qt's buttons.
    FollowQtTexts(language_);
    // The pop-up menus are children of the window, so they follow too.
    RetranslateWindow(*this, MainWindowTables(), language_);
    passwordForm_->Retranslate(language_);
    jobDialogs_->Retranslate(language_);
    infoWindows_->Retranslate(language_);
    filterDates_->Retranslate(language_);
    options_->Retranslate(language_);
    addUser_->Retranslate(language_);
}

TLangLookup TFormSFTP::Lang() const
{
    // The language is captured by value: a lookup made before a switch keeps answering in the old
    // language.
    return [language = language_](const QString &key) { return MainTable().Message(key, language); };
}

void TFormSFTP::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Shows the window system makes, such as a restore from minimised, skip FormShow; only shows
    // the program asks for refresh the window.
    if (!event->spontaneous())
        FormShow();
}

void TFormSFTP::FormShow()
{
    UpdateCaptions(*this);
    setWindowTitle(MainWindowCaption());
    TakeCachedAccount();
    browse_->Sorted().ForgetSortColumn();
    list_->ShowSortIndicator();
    // Shown again from the notification area while connected, the window
    // must not offer to connect.
    ShowConnectionState();
    // Fixed at each show, whatever size the window had.
    setFixedSize(746, 474);
    UpdateRestoreItems();
    // Only at exactly 120 pixels per inch does the refresh label drop to 7 points.
    if (screenDpi_() == 120) {
        QFont font = refreshLabel_->font();
        font.setPointSize(7);
        refreshLabel_->setFont(font);
    }
    // Queued so that AfterShow runs once the show event has returned and the window is on screen.
    QMetaObject::invokeMethod(this, &TFormSFTP::AfterShow, Qt::QueuedConnection);
}

void TFormSFTP::AfterShow()
{
    AskFirstAccount();
    StartupHide();
}

void TFormSFTP::StartupHide()
{
    // Runs once in the window's life: later shows, from the notification area for instance, never
    // hide it again.
    if (firstPaintDone_)
        return;
    firstPaintDone_ = true;
    // A stored protection password hides the window where it can hide; on a
    // desktop without a notification area the program asked it at start.
    const bool protectedStart =
        !environment_.settings->Get_motdepasseglobal().isEmpty() && trayIcon_->AreaAvailable();
    // value(1) is the first argument after the program, empty when there is none; only an exact
    // "-min" counts.
    if (arguments_.value(1) == QStringLiteral("-min") || protectedStart)
        SetShown(false);
}

void TFormSFTP::closeEvent(QCloseEvent *event)
{
    // Closing never ends the program: it hides the window.
    event->ignore();
    ToggleShown();
}

void TFormSFTP::ToggleShown()
{
    if (shown_)
        SetShown(false);
    else
        ShowHiddenWindow();
}

void TFormSFTP::AccountChosen(int index)
{
    environment_.accounts->Set_Active(index);
    environment_.saveAccounts();
    // Connected stays true until the old worker has ended, so a switch made
    // while connected ends there, disconnected, with the new account active.
    if (connected_)
        ConnectCommand();
    environment_.activateAccount();
    TakeCachedAccount();
    if (!connected_)
        ConnectCommand();
}

void TFormSFTP::QuitCommand()
{
    // Only the accounts are saved; the working settings are not.
    environment_.saveAccounts();
    EndProgram();
}

void TFormSFTP::EndProgram()
{
    // The worker's waits on the window are released first, so Terminate can end them and the wait
    // below does not stall on the bridge.
    bridge_->Close();
    test_.reset();
    if (browser_) {
        browser_->Terminate();
        // The end goes on after kQuitWaitMs whether or not the thread has finished.
        browser_->wait(QDeadlineTimer(kQuitWaitMs));
    }
    emit ProgramEnds();
}

void TFormSFTP::ConnectCommand()
{
    // Checked first: even a connected window does not disconnect while a test runs.
    if (test_)
        return; // a test is running: its end decides
    if (connected_) {
        Disconnect();
        return;
    }
    // -1 when the list holds no account or none is selected.
    if (accounts_->currentIndex() < 0) {
        ShowBox(TMessageKind::Error, Messages()->strsAcountNotSelected);
        return;
    }
    if (environment_.settings->Get_PWDSaved()) {
        TestPassword(environment_.settings->Get_motdepasseserveur());
        return;
    }
    // Connected for this opening only and removed at the first finish, so one finish starts at
    // most one test; 1 is QDialog::Accepted.
    connect(passwordForm_, &QDialog::finished, this, [this](int result) {
        disconnect(passwordForm_, &QDialog::finished, this, nullptr);
        if (result == 1)
            TestPassword(passwordForm_->Password());
    });
    passwordForm_->open();
}

// Reached only while connected, after TestEnded has made browser_. connected_ and the button's
// text are left as they are: BrowserTerminate changes them once the thread has ended.
void TFormSFTP::Disconnect()
{
    browser_->Terminate();
    if (view_.clear)
        view_.clear();
    pathEdit_->setText(QStringLiteral("/"));
    menus_.notificationConnect->setText(Messages()->strsConnecter);
    menus_.notificationConnect->setIcon(MenuImage(TMenuImage::Connect));
    ShowTrayConnected(false);
    busy_->SetEnabled(false);
    loadingLabel_->hide();
}

void TFormSFTP::TestPassword(const QString &password)
{
    loadingLabel_->show();
    // An empty password fails at once, with no network: TestEnded shows the invalid-password
    // warning.
    if (password.isEmpty()) {
        TestEnded(false, password);
        return;
    }
    // Called for each attempt, so the attempt after a lookup reads the server the lookup left in
    // the working settings.
    auto session = [this] {
        TSessionContext context = environment_.sessionContext();
        context.settings = SessionSettingsFrom(*environment_.settings);
        return context;
    };
    // testThreads_ is declared before test_, so the attempts' threads outlive the test.
    test_ = std::make_unique<TConnectionTest>(session, environment_.lookupServer, Lang(), password,
                                              testThreads_);
    connect(test_.get(), &TConnectionTest::LookupEnded, this, [this](const LookupOutcome &outcome) {
        if (outcome.ShowsError())
            ShowBox(TMessageKind::Error, outcome.errorText);
    });
    connect(test_.get(), &TConnectionTest::Finished, this, [this, password](bool connected) {
        // test_ is emptied at once so that a new connect may start, while the emitting object is
        // deleted only after this slot has returned.
        test_.release()->deleteLater();
        TestEnded(connected, password);
    });
    connect(test_.get(), &TConnectionTest::Abandoned, this, [this] {
        // No result comes: no warning, no ConnectionTestEnded, only the loading label hidden.
        test_.release()->deleteLater();
        loadingLabel_->hide();
    });
    test_->Start(infoWindows_->Waiting(), *this);
}

void TFormSFTP::TestEnded(bool connected, const QString &password)
{
    // Emitted before any outcome is handled, for failures as for successes.
    emit ConnectionTestEnded(connected);
    if (!connected) {
        ShowBox(TMessageKind::Warning, Messages()->strsMotDePasseInvalide);
        return;
    }
    if (passwordForm_->PasswordSaved()) {
        // The form kept only a password it could store; without a usable
        // settings key nothing is kept and the connection goes on.
        try {
            environment_.settings->Set_motdepasseserveur(password);
            environment_.settings->Set_PWDSaved(true);
            StoreSavedPassword(environment_);
        } catch (const std::exception &) {
        }
    }
    busy_->SetEnabled(true);
    if (view_.clear)
        view_.clear();
    pathEdit_->clear();
    // Each new connection starts from the account's root.
    currentRemoteDir_ = QStringLiteral("votrecompte");
    // The worker is made before connected_ turns true, so Disconnect always finds browser_.
    StartWorker(password);
    connectButton_->setText(Messages()->strsSeDeconnecter);
    connected_ = true;
    menus_.notificationConnect->setText(Messages()->strsDeconnecter);
    menus_.notificationConnect->setIcon(MenuImage(TMenuImage::Disconnect));
    ShowTrayConnected(true);
    panel_->actualTimer();
}

void TFormSFTP::StartWorker(const QString &password)
{
    // The session and the job places are read once, at the worker's start.
    TSessionContext session = environment_.sessionContext();
    session.settings = SessionSettingsFrom(*environment_.settings);
    TWorkerSetup setup{*bridge_, dateFilter_, environment_.jobPlaces(), Lang(), std::move(session), password,
                       environment_.jobs, environment_.datas};
    setup.CurrentRemoteDir = currentRemoteDir_;
    browser_ = std::make_unique<TBrowserSFTP>(std::move(setup));
    // finished is emitted on the worker's thread; the queued connection runs BrowserTerminate on
    // this one.
    connect(browser_.get(), &QThread::finished, this, &TFormSFTP::BrowserTerminate, Qt::QueuedConnection);
    browse_->Steps().JobStarted(stepConnected);
    // The first job, reading the current folder, is queued before the thread starts, so it runs
    // first.
    browser_->StartJob(TJobRequest{jobGetCurrentDir, {}, {}, {}});
    browser_->start();
}

void TFormSFTP::BrowserTerminate()
{
    // A queued call may arrive after browser_ was reset, or after a new connection made a new
    // worker that is still running; both are ignored.
    if (!browser_ || browser_->isRunning())
        return;
    // On a failed job the gauge empties and the busy state ends; otherwise both are left as they
    // are.
    if (browser_->JobFailed()) {
        busy_->SetEnabled(false);
        gauge_->setValue(0);
    }
    connectButton_->setText(Messages()->strsSeConnecter);
    connected_ = false;
    if (view_.clear)
        view_.clear();
    pathEdit_->clear();
    setAcceptDrops(false);
    menus_.deleteItem->setEnabled(false);
    list_->unsetCursor();
    jobRunning_ = false;
    jobDialogs_->CloseProgress();
    // Destroys the thread object, whose thread has finished.
    browser_.reset();
    emit WorkerEnded();
}

void TFormSFTP::ShowBox(TMessageKind kind, const QString &text)
{
    // The box deletes itself on close; open() returns at once, so ShowBox never waits for the
    // user.
    auto box = MakeMessageBox(this, kind, text, QMessageBox::Ok, language_);
    QMessageBox *shown = box.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->open();
}

} // namespace talvo
