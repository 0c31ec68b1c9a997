#pragma once
// The main window: the account choice, the connect command with its
// connection test, the worker of the connection, the menus, the busy gauge
// and the language switch. The browsing view (TBrowseView) fills the tree
// and the list in the completion step, reached through the view hooks; the
// worker reaches the window through IBrowserWindow, carried to this thread
// by TWindowBridge.

#include "environment/shell_environment.h"
#include "options/message_asker.h"
#include "options/account_check.h"
#include "shell/protection_question.h"

#include "account_state/account_file_fetch.h"
#include "catalogue/language.h"
#include "jobs/browser_window.h"
#include "jobs/date_filter.h"
#include "session/stoppable_threads.h"
#include "worker/browser_worker.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QAbstractItemView;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;

namespace talvo {

class TAccountPanel;
class TBrowseView;
class TBusyGauge;
class TFolderTreeView;
class TIconImages;
class TVersionListView;
struct TBrowseContext;
struct TJobDoneOutcome;
class TAccountTester;
class TConnectionTest;
class TFFiltreDates;
class TFolderPicker;
class TFAddUser;
class TOptions;
struct TNewAccount;
class TFPasswordForm;
class TSxIconList;
class TSxTrayIcon;
class TInfoWindows;
class TJobDialogs;
class TLanguageMenu;
class TWindowBridge;
enum class TMessageKind;

// The main window's menus and items that it drives by name.
struct TShellMenus {
    QAction *connect = nullptr;          // Connexion1
    QAction *quit = nullptr;             // Quitter1
    QAction *settings = nullptr;         // Paramtres1
    QAction *about = nullptr;            // Apropos1
    QList<QAction *> restoreItems;       // Rcuprer1 ... Restaurer1
    QAction *deleteItem = nullptr;       // Supprimer1
    QMenu *notification = nullptr;       // spSkinPopupMenu3
    QAction *notificationConnect = nullptr; // N1
    QAction *notificationSettings = nullptr; // Options2
    QAction *reduce = nullptr;           // reduir
    QAction *notificationQuit = nullptr; // Quitter3
    QMenu *list = nullptr;               // spSkinPopupMenu2
    TLanguageMenu *languages = nullptr;
};

class TFormSFTP : public QMainWindow, private IBrowserWindow {
    Q_OBJECT
public:
    // `arguments`: the program's command-line arguments, the program first.
    TFormSFTP(TShellEnvironment environment, QStringList arguments, QWidget *parent = nullptr);
    ~TFormSFTP() override;

    // The connect command (button, "Connexion" item, notification item).
    void ConnectCommand();
    // "Quitter" (button, menus): saves the accounts, stops the worker with a
    // bounded wait and ends the program.
    void QuitCommand();
    // The language items: switches every window and keeps the code in the
    // working settings (not saved).
    void ChooseLanguage(Language language);
    // Hides or shows the window, as the notification item does; showing
    // goes through ShowHiddenWindow.
    void ToggleShown();
    // Every way of showing the hidden window: a stored protection password
    // is asked first, and a wrong one or a cancel leaves the window hidden
    // (false). A shown window stays as it is and nothing is asked.
    bool ShowHiddenWindow();
    // Tests answer the protection question in place of the user.
    void SetProtectionQuestion(TPasswordQuestion ask) { protectionQuestion_ = std::move(ask); }
    // The screen's pixels per logical inch, read at each show; tests put their own.
    void SetScreenDpi(std::function<int()> dpi) { screenDpi_ = std::move(dpi); }
    // The account list's choice: made active and saved; a connection of the
    // previous account ends, and a window that was disconnected connects.
    void AccountChosen(int index);
    // "Paramètres": a connection ends first, then the settings dialog shows
    // the documents, non-modal. Open already, it comes back in front, with
    // this window when both were minimised.
    void SettingsCommand();
    // "A propos de..." (help menu and notification menu): the about box, not
    // modal, brought back the same way.
    void AboutCommand();

    // The delete command (list menu "Supprimer", the Delete key) and the copy
    // to a removable drive ("versUSB"): form_sftp_disk.cpp.
    void DeleteCommand();
    void CopyToRemovableDrive();
    // How the window asks the user and chooses a folder; a test answers in
    // the user's place.
    void SetAskUser(TAskUser ask) { askUser_ = std::move(ask); }
    // "Ajouter un compte": an account added joins both account lists; the
    // active account stays. The dialog is modal; while it is open, the
    // command only brings it forward, with its opener, out of minimised.
    void AddAccountCommand();

    // The common start of the restore, delete and upload jobs: the window
    // waits for the job's completion step and the progress window follows
    // the job (its caption becomes `caption` when one is given).
    void StartProgressJob(TJobRequest request, const std::optional<QString> &caption);

    // The restore commands and the date filter (form_sftp_restore.cpp).
    void RestoreCommand();
    void RestoreWithFilterCommand();
    void FilterByDateCommand();
    // The date-filter dialog; "OK" publishes the chosen range to the worker.
    bool AskDateFilter();
    // The folder picker of the restore; a test may put its own in place.
    void SetFolderPicker(std::unique_ptr<TFolderPicker> picker);
    TFFiltreDates &FilterDates() const { return *filterDates_; }

    bool Connected() const { return connected_; }
    bool Shown() const { return shown_; }
    bool JobRunning() const { return jobRunning_; }
    TJobDialogs &JobDialogs() const { return *jobDialogs_; }
    // The waiting, log and about windows, shared with the dialogs that test connections.
    TInfoWindows &InfoWindows() const { return *infoWindows_; }
    Language ActiveLanguage() const { return language_; }
    TBrowserSFTP *Browser() const { return browser_.get(); }
    int PendingStep() const;
    const TShellMenus &Menus() const { return menus_; }
    TBusyGauge &BusyGauge() const { return *busy_; }
    TFPasswordForm &PasswordForm() const { return *passwordForm_; }
    TFolderTreeView &Tree() const { return *tree_; }
    TAccountPanel &AccountPanel() const { return *panel_; }
    TOptions &OptionsDialog() const { return *options_; }
    TFAddUser &AddUserDialog() const { return *addUser_; }
    TVersionListView &List() const { return *list_; }
    TSxTrayIcon &TrayIcon() const { return *trayIcon_; }
    const TSxIconList &IconList() const { return *iconList_; }

    // The browsing view's part of the worker's calls; each runs while the
    // worker waits. The window sets them to its own browsing view; a test
    // may put its own in their place. A hook not set does nothing.
    struct TViewHooks {
        std::function<void(const TJobDone &)> jobDone; // the completion step
        std::function<void()> clear;                   // empties the tree and the list
        std::function<void()> beginUpdate;
        std::function<void()> endUpdate;
        std::function<void(const QStringList &)> removeDeletedNodes;
        std::function<void(const QString &name, const QString &parent)> addUploadedNode;
    };
    void SetViewHooks(TViewHooks hooks) { view_ = std::move(hooks); }

signals:
    void ConnectionTestEnded(bool connected);
    // The completion step showed a listing.
    void ListingShown();
    // BrowserTerminate has run: the window is disconnected.
    void WorkerEnded();
    // The program is to end (the entry quits the application on it).
    void ProgramEnds();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void BuildControls();
    void ConnectAboutCommand();
    void ChooseStartLanguage();
    void FillAccounts();
    void FormShow();
    void AfterShow();
    void StartupHide();
    // Stops the worker with a bounded wait and ends the program.
    void EndProgram();
    void Disconnect();
    void TestPassword(const QString &password);
    void TestEnded(bool connected, const QString &password);
    void StartWorker(const QString &password);
    void BrowserTerminate();
    void Retranslate();
    // The connect command's button and notification item, as connected or not.
    void ShowConnectionState();
    void ShowBox(TMessageKind kind, const QString &text);
    void SetShown(bool shown);
    // False when the window is hidden and the protection question was not passed.
    bool MayShowHidden();
    // The notification icon (form_sftp_tray.cpp).
    void BuildTray();
    void ShowTrayConnected(bool connected);
    void LogMinimisedOnce();
    void RestoredByDesktop();
    TLangLookup Lang() const;
    void BuildRestoreCommands();
    void UpdateRestoreItems();
    // Connected, with no browsing step pending: a command may start.
    bool Idle() const;
    // Copies of the listing entries of the selected rows, in list order.
    std::vector<TElSftpFileInfo> SelectedEntries() const;
    // The destination folder of the restore and of the removable-drive copy;
    // empty when none was chosen.
    QString PickFolder();

    // The account panel (form_sftp_panel.cpp).
    TAccountPanel *BuildAccountPanel(QWidget &parent);
    void TakeCachedAccount();

    // The account dialogs (form_sftp_accounts.cpp).
    void BuildAccountDialogs();
    TAccountTest TestService(std::unique_ptr<TAccountTester> &tester);
    std::optional<TNewAccount> AskNewAccount();
    // Shows the add-account dialog, whose end goes to `answered`.
    void OpenAddUser(void (TFormSFTP::*answered)(int));
    void AskFirstAccount();
    void FirstAccountAnswered(int result);
    void AccountAdded(int result);
    bool StoreNewAccount();
    void ActivateDialogsAccount();

    // The browsing view (form_sftp_browse.cpp).
    void BuildBrowseView(QSplitter &views);
    TViewHooks BrowseHooks();
    TBrowseContext BrowseContext() const;
    void BrowseJobDone(const TJobDone &Done);
    void ShowListing(const TJobDoneOutcome &outcome);
    void EndJobDisplay();
    void ClearBrowseView();
    // The shown folder's path, list and tree in the active language.
    void RetranslateBrowseView();
    void StartNavigation(std::optional<TJobRequest> request);
    void ShowEndOfTask();

    // The online disk's commands and the drop (form_sftp_disk.cpp).
    void BuildDiskCommands();
    // `rowName`: the remote name of the folder row under the drop, if any.
    void DropFiles(const QStringList &paths, const QString &rowName);

    // IBrowserWindow, on this thread.
    void EnableDeleteCommand() override;
    void BeginViewUpdate() override;
    void EndViewUpdate() override;
    void ShowMessageBox(const QString &Message) override;
    void ShowLogLine(const QString &Line) override;
    void ShowProgressCaption(const QString &Caption) override;
    void ShowFileCount(int FilesDone, int FilesTotal) override;
    void RemoveDeletedTreeNodes(const QStringList &DeletedFolders) override;
    void AddUploadedFolderNode(const QString &Name, const QString &Parent) override;
    void BrowserJobDone(const TJobDone &Done) override;
    void ShowProgress(const TProgressView &View) override;
    void ConfirmOverwrite(const QString &Target, std::shared_ptr<TAnswerSlot<TOverwriteAnswer>> Reply) override;
    void ShowPinError(std::shared_ptr<TAnswerSlot<int>> Reply) override;
    void AskNewPin(const QString &Prompt, std::shared_ptr<TAnswerSlot<QString>> Reply) override;

    TShellEnvironment environment_;
    QStringList arguments_;
    Language language_ = Language::Francais;

    QComboBox *accounts_ = nullptr;          // comptes
    QPushButton *connectButton_ = nullptr;   // spSkinButton1
    QLabel *loadingLabel_ = nullptr;         // spSkinStdLabelChargement
    QWidget *loadingPanel_ = nullptr;        // spSkinPanel6
    QWidget *statusPanel_ = nullptr;         // spSkinPanel5
    QLabel *statusLabel_ = nullptr;
    QProgressBar *gauge_ = nullptr;          // spSkinGauge1
    QLineEdit *pathEdit_ = nullptr;          // spSkinEdit1
    QLabel *refreshLabel_ = nullptr;         // OnmoveLabel1, the account panel's
    TAccountPanel *panel_ = nullptr;
    TAccountLogin cachedAccount_;            // CachedLogin, CachedServer, CachedPassword
    TShellMenus menus_;
    TBusyGauge *busy_ = nullptr;
    TFPasswordForm *passwordForm_ = nullptr;
    TJobDialogs *jobDialogs_ = nullptr;
    TInfoWindows *infoWindows_ = nullptr;
    TWindowBridge *bridge_ = nullptr;
    TFFiltreDates *filterDates_ = nullptr;
    std::unique_ptr<TFolderPicker> folderPicker_;
    TAskUser askUser_;
    TSxTrayIcon *trayIcon_ = nullptr;        // trayicon
    TSxIconList *iconList_ = nullptr;        // IconList
    bool minimisedLogged_ = false;

    // Declared before the test: its attempts' threads outlive it, and the
    // window's end waits for them within the program's bound.
    TStoppableThreads testThreads_{kThreadQuitWait};
    std::unique_ptr<TConnectionTest> test_;
    std::unique_ptr<TBrowserSFTP> browser_;
    TDateFilterBoard dateFilter_;
    TViewHooks view_;
    TPasswordQuestion protectionQuestion_;
    std::function<int()> screenDpi_;
    QTimer endOfTask_; // Timer2
    // The settings dialog is a top-level window of its own, without parent;
    // the add-account dialog is this window's. The main window's translation
    // skips the dialogs it owns, whose controls share names with its own.
    std::unique_ptr<TAccountTester> addUserTester_;
    std::unique_ptr<TAccountTester> optionsTester_;
    std::unique_ptr<TFAddUser> addUser_;
    std::unique_ptr<TOptions> options_;
    // The models outlive the widgets that show them: the widgets are
    // declared after them, so they go first.
    std::unique_ptr<TBrowseView> browse_;
    std::unique_ptr<TIconImages> icons_;
    std::unique_ptr<TFolderTreeView> tree_;  // TreeView1
    std::unique_ptr<TVersionListView> list_; // spSkinListView1
    bool connected_ = false;
    bool firstPaintDone_ = false;
    bool shown_ = true;
    bool jobRunning_ = false;
    QString currentRemoteDir_ = QStringLiteral("votrecompte");
};

} // namespace talvo
