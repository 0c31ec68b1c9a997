#include "dialogs/info_windows.h"

#include "dialogs/apropos_form.h"
#include "dialogs/en_cours_form.h"
#include "dialogs/log_form.h"

namespace talvo {

TInfoWindows::TInfoWindows(QWidget &owner)
    : QObject(&owner), waiting_(new TFormEnCours(&owner)), log_(new TFLog(&owner)), about_(new TFormAPropos(&owner))
{
}

void TInfoWindows::Retranslate(Language language)
{
    waiting_->Retranslate(language);
    log_->Retranslate(language);
    about_->Retranslate(language);
}

} // namespace talvo
