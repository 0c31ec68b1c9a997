/*
 * Creates the three windows as children of the owner, so Qt deletes them with it, and makes each
 * open normally every time. Retranslate passes the language to all three.
 */
#include "dialogs/info_windows.h"

#include "dialogs/apropos_form.h"
#include "dialogs/en_cours_form.h"
#include "dialogs/log_form.h"
#include "widgets/normal_opening.h"

#include <initializer_list>

namespace talvo {

TInfoWindows::TInfoWindows(QWidget &owner)
    : QObject(&owner), waiting_(new TFormEnCours(&owner)), log_(new TFLog(&owner)), about_(new TFormAPropos(&owner))
{
    for (QWidget *window : std::initializer_list<QWidget *>{waiting_, log_, about_})
        OpenNormalEachTime(*window);
}

void TInfoWindows::Retranslate(Language language)
{
    waiting_->Retranslate(language);
    log_->Retranslate(language);
    about_->Retranslate(language);
}

} // namespace talvo
