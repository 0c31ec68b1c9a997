/*
 * Checks a typed answer against the stored protection password and builds the dialog that asks for
 * it. ProtectionPassed takes the question as a function and calls it only when a password is
 * stored.
 */
#include "shell/protection_question.h"

#include "translation/window_tables.h"

#include <QInputDialog>
#include <QLineEdit>

namespace talvo {

bool ProtectionPassed(const TXMLConfigType &settings, const TPasswordQuestion &ask)
{
    const QString stored = settings.Get_motdepasseglobal();
    // An empty stored password passes without calling ask.
    if (stored.isEmpty())
        return true;
    const std::optional<QString> typed = ask();
    return typed && *typed == stored;
}

std::optional<QString> AskProtectionPassword(Language language)
{
    // Built without a parent, so it shows as a window of its own.
    QInputDialog dialog;
    dialog.setObjectName(QStringLiteral("ProtectionQuestion"));
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setWindowTitle(PasswordFormTable().Text(EntryKind::Captions, QStringLiteral("TFPasswordForm"), language));
    dialog.setLabelText(
        MainWindowTable().Text(EntryKind::OtherStrings, QStringLiteral("ProtectionQuestion.labelText"), language));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace talvo
