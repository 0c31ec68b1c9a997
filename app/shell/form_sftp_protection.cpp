// The protection password on the ways back from hiding: the window hides at
// start when one is stored, so nothing may show it again unasked.
#include "shell/form_sftp.h"

namespace talvo {

bool TFormSFTP::MayShowHidden()
{
    return shown_ || ProtectionPassed(*environment_.settings, protectionQuestion_);
}

bool TFormSFTP::ShowHiddenWindow()
{
    if (!MayShowHidden())
        return false;
    SetShown(true);
    return true;
}

} // namespace talvo
