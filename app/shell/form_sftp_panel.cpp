// The main window's part of the account panel: the panel's services over
// the window's environment, and the login, server and password the
// readings use, taken when the window is shown and when the account changes.
#include "shell/account_panel.h"
#include "shell/form_sftp.h"

#include "translation/web_page.h"
#include "widgets/talvo_label.h"

namespace talvo {

TAccountPanel *TFormSFTP::BuildAccountPanel(QWidget &parent)
{
    TAccountPanelServices services;
    services.session = [this] {
        TSessionContext context = environment_.sessionContext();
        context.settings = SessionSettingsFrom(*environment_.settings);
        return context;
    };
    services.lang = [this] { return Lang(); };
    services.account = [this] { return TPanelAccount{environment_.settings->Get_login(), cachedAccount_}; };
    services.cache = [this] { return IniCache(environment_.jobPlaces().BesideProgramFolder); };
    services.openWebPage = [](const QString &url) { OpenWebPage(url); };
    panel_ = new TAccountPanel(std::move(services), &parent);
    panel_->setObjectName(QStringLiteral("spSkinPanel4"));
    refreshLabel_ = &panel_->RefreshLabel();
    return panel_;
}

void TFormSFTP::TakeCachedAccount()
{
    const TXMLConfigType &settings = *environment_.settings;
    cachedAccount_ = TAccountLogin{settings.Get_server(), settings.Get_login(), settings.Get_motdepasseserveur()};
}

} // namespace talvo
