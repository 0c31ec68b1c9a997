#pragma once
// The main window's account panel: the renewal date, the space used with
// its gauge, the stored files with theirs, and the refresh label. A refresh
// reads "date.txt" and "quota.xml" on threads of their own; each reading
// shows its values when it ends and keeps them in the INI cache, which
// stands in for a reading that fails. A reading of an account that is no
// longer the window's is dropped.

#include "account_state/account_state_reader.h"
#include "account_state/panel_values.h"
#include "datamodule/ini_cache.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;

namespace talvo {

class TTalvoLabel;

// The account a refresh reads: the working settings' login for the hidden
// label, and the window's cached login, server and password.
struct TPanelAccount {
    QString settingsLogin;
    TAccountLogin cached;
};

struct TAccountPanelServices {
    std::function<TSessionContext()> session; // with its settings snapshot
    std::function<TLangLookup()> lang;        // the session's log lines
    std::function<TPanelAccount()> account;
    std::function<IniCache()> cache;          // "data.tvd"
    std::function<void(const QString &url)> openWebPage;
};

class TAccountPanel : public QWidget {
    Q_OBJECT
public:
    explicit TAccountPanel(TAccountPanelServices services, QWidget *parent = nullptr);

    // The refresh label's command: shows that a refresh runs, then actualTimer.
    void RefreshAccountInfo();
    // Starts both readings for the window's account.
    void actualTimer();

    // The texts of the last reading shown, written again in the active
    // language; the cache's texts, shown for a failed reading, stay as they are.
    void Retranslate();

    TTalvoLabel &RefreshLabel() const { return *refreshLabel_; }
    int QuotaFiles() const { return quotaFiles_; }
    int QuotaFilesMax() const { return quotaFilesMax_; }

signals:
    // A reading's values are shown (or, on its failure, the cache's).
    void RenewalDateShown();
    void QuotaShown();
    // A reading ended, shown or dropped.
    void ReadingEnded();

private:
    void BuildControls();
    void RenewalDateDone(const TRenewalDateReading &reading);
    void QuotaInfoDone(const TQuotaReading &reading);
    void ShowQuota(const TQuotaValues &quota, const IniCache &cache);
    TPanelValues ShowQuotaTexts(const TQuotaValues &quota);
    void ShowCachedSpaceGauge(const IniCache &cache);
    void RefreshEnded();
    bool ForShownAccount(const QString &login) const;

    TAccountPanelServices services_;
    TAccountStateReader reader_;
    QLabel *userName_ = nullptr;      // LabelValeurNomUtilisateur
    QLabel *renewalDate_ = nullptr;   // LabelValeurDateRenouvellement
    QLabel *space_ = nullptr;         // LabelValeurEspaceRestant
    QProgressBar *spaceGauge_ = nullptr; // spSkinGauge2
    QLabel *files_ = nullptr;         // lValNbFich
    QProgressBar *filesGauge_ = nullptr; // spSkinGauge3
    TTalvoLabel *refreshLabel_ = nullptr; // OnmoveLabel1
    int quotaFiles_ = 0;
    int quotaFilesMax_ = 0;
    std::optional<TQuotaValues> shownQuota_; // none while the cache's texts are shown
};

} // namespace talvo
