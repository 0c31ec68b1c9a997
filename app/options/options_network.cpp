// The network panel of the settings dialog.
#include "options/options_dialog.h"

#include "translation/window_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <exception>

namespace talvo {

// Enables or greys the proxy rows, then re-evaluates the user and password rows, which need
// proxyAuth_ enabled as well as checked.
void TOptions::ProxyChosen(bool viaProxy)
{
    for (QWidget *control : proxyControls_)
        control->setEnabled(viaProxy);
    AuthChosen();
}

void TOptions::AuthChosen()
{
    const bool enabled = proxyAuth_->isEnabled() && proxyAuth_->isChecked();
    for (QWidget *control : authControls_)
        control->setEnabled(enabled);
}

// Every control is read even when direct is chosen, so the proxy fields are stored as typed.
// socksType is 0 for direct and list index + 1 otherwise, so WEBPROXY at index 2 gives 3, the
// reverse of LoadSettings.
void TOptions::SaveNetwork()
{
    TNetworkChoice choice;
    choice.port = ports_->currentText().toInt();
    choice.socksType = viaProxy_->isChecked() ? proxyType_->currentIndex() + 1 : 0;
    choice.socksServer = proxyServer_->text();
    choice.socksPort = proxyPort_->value();
    choice.socksAuth = proxyAuth_->isChecked();
    choice.socksUserName = proxyUser_->text();
    choice.socksPassword = proxyPassword_->text();
    if (!NetworkChoiceStorable(choice)) {
        ask_(TMessageKind::Error, UnsupportedCharacterText(language_), QMessageBox::Ok);
        return;
    }
    try {
        SaveNetworkChoice(*services_.accounts, *services_.settings, choice);
        services_.saveAccounts();
    } catch (const std::exception &) {
        // Not reported: a failed save leaves the dialog as it is.
    }
}

} // namespace talvo
