#pragma once
// The settings dialog: the accounts of the accounts document (server,
// connection password and PIN behind their masks, remembered password,
// delete, add) and the connection port and proxy. The main window fills it
// with LoadSettings before each show; "Fermer" copies the active account into
// the working settings.

#include "options/account_check.h"
#include "options/account_rules.h"
#include "options/connection_test_steps.h"
#include "options/message_asker.h"

#include "catalogue/language.h"
#include "edition/server_name.h"

#include <QDialog>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace talvo {

class TInfoWindows;

struct TOptionsServices {
    IXMLConfigType settings;
    IXMLConfMultType accounts;
    std::function<void()> saveAccounts;
    // Copies the active account and the proxy into the working settings.
    std::function<void()> activateAccount;
    // Shows the add-account dialog; the account it accepted, if any.
    std::function<std::optional<TNewAccount>()> askNewAccount;
    // The main window's account list follows this one's.
    std::function<void(const QString &name)> mainAccountAdded;
    std::function<void(int index)> mainAccountRemoved;
    ServerNaming naming;
    // The connection test: the lookup of an account's login, answering
    // without storing, and one attempt on a thread of its own.
    TLoginLookup lookup;
    TAccountTest test;
};

class TOptions : public QDialog {
    Q_OBJECT
public:
    explicit TOptions(TOptionsServices services, QWidget *parent = nullptr);

    void LoadSettings();
    // An account was added to the document elsewhere: the list shows the
    // document again, the new account (its last) selected.
    void AccountAdded();
    void Retranslate(Language language);
    void SetAskUser(TAskUser ask) { ask_ = std::move(ask); }
    // The program's waiting and log windows in place of the dialog's own.
    void SetInfoWindows(TInfoWindows &windows) { windows_ = &windows; }
    // Where the accounts document and the settings document live: the
    // picture's hint names them, one per line, from the next show on.
    void SetDocumentPaths(QString accountsFile, QString settingsFile);
    TInfoWindows &InfoWindows() const { return *windows_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QGroupBox *BuildAccountsPanel();
    QGroupBox *BuildNetworkPanel();
    void FillAccounts();
    void AccountChosen(int index);
    void SaveAccount();
    void DeleteAccount();
    void AddAccountClicked();
    void SaveNetwork();
    void CloseDialog();
    void ProxyChosen(bool viaProxy);
    void AuthChosen();
    // A test with the server shown, one with the server a lookup found, and
    // the one more test after a failure with the server shown.
    enum class TTestKind { KnownServer, FoundServer, Retest };
    void TestConnection();
    void LookUpThenTest(TTestKind next);
    void LookupEnded(TTestKind next, const LookupOutcome &outcome);
    void TestAccount(TTestKind kind);
    void TestEnded(int testNumber, TTestKind kind, const TTestResult &result);
    void ReportFailure(TTestKind kind, const TTestResult &result);
    QString ShortServer(const QString &address) const;
    QString Message(const char *key) const;

    TOptionsServices services_;
    TAskUser ask_;
    TInfoWindows *windows_;
    Language language_ = Language::Francais;
    QLabel *image_ = nullptr; // Image1
    QString accountsFile_;
    QString settingsFile_;
    QStackedWidget *panels_ = nullptr;
    QGroupBox *accountsPanel_ = nullptr;
    QGroupBox *networkPanel_ = nullptr;
    QComboBox *accounts_ = nullptr;
    QLineEdit *server_ = nullptr;
    QLineEdit *password_ = nullptr;
    QLineEdit *pin_ = nullptr;
    QCheckBox *pwdsaved_ = nullptr;
    QCheckBox *importConfig_ = nullptr;
    QComboBox *ports_ = nullptr;
    QRadioButton *direct_ = nullptr;
    QRadioButton *viaProxy_ = nullptr;
    QComboBox *proxyType_ = nullptr;
    QLineEdit *proxyServer_ = nullptr;
    QSpinBox *proxyPort_ = nullptr;
    QCheckBox *proxyAuth_ = nullptr;
    QLineEdit *proxyUser_ = nullptr;
    QLineEdit *proxyPassword_ = nullptr;
    QList<QWidget *> proxyControls_;
    std::unique_ptr<TConnectionTestSteps> testSteps_;
    // The user name and password with their labels, greyed together.
    QList<QWidget *> authControls_;
};

} // namespace talvo
