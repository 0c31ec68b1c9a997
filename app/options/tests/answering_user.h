#pragma once
// Answers the dialogs' message boxes in place of the user and keeps what was
// asked, in order.

#include "options/message_asker.h"

#include <vector>

namespace talvo::testing_support {

struct TAnsweringUser {
    struct Question {
        TMessageKind kind;
        QString text;
        QMessageBox::StandardButtons buttons;
    };

    TAskUser Asker();
    // The texts asked, in order.
    QStringList Texts() const;

    std::vector<Question> asked;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

} // namespace talvo::testing_support
