/*
 * Turns each question into a modal message box and returns the button the user pressed.
 */
#include "options/message_asker.h"

#include "widgets/window_opener.h"

namespace talvo {

TAskUser ModalBoxes(QWidget *parent, std::function<Language()> language)
{
    return [parent, language = std::move(language)](TMessageKind kind, const QString &text,
                                                    QMessageBox::StandardButtons buttons) {
        // language() is read at each question, so every box follows a later change of language.
        auto box = MakeMessageBox(parent, kind, text, buttons, language());
        if (parent)
            PlaceAbove(*box, *parent);
        return static_cast<QMessageBox::StandardButton>(box->exec());
    };
}

} // namespace talvo
