/*
 * Asker returns a callback that records each question in asked and returns the preset answer;
 * Texts lists only the recorded questions' texts.
 */
#include "answering_user.h"

namespace talvo::testing_support {

TAskUser TAnsweringUser::Asker()
{
    return [this](TMessageKind kind, const QString &text, QMessageBox::StandardButtons buttons) {
        asked.push_back({kind, text, buttons});
        return answer;
    };
}

QStringList TAnsweringUser::Texts() const
{
    QStringList texts;
    for (const Question &question : asked)
        texts << question.text;
    return texts;
}

} // namespace talvo::testing_support
