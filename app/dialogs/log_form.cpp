/*
 * Builds the log window: a fixed hints label, a read-only text area that AppendLines fills, and a
 * close button that empties the text before closing. Lines reads the text back split at line
 * breaks. ShowLog shows the window modelessly in front of its opener and brings it forward even
 * when it is already open.
 */
#include "dialogs/log_form.h"

#include "dialogs/dialog_tables.h"
#include "translation/window_translator.h"
#include "widgets/window_opener.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvo {

TFLog::TFLog(QWidget *parent) : QDialog(parent), memo_(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("FLog"));
    auto *hints = new QLabel(this);
    hints->setObjectName(QStringLiteral("spSkinTextLabel1"));
    memo_->setObjectName(QStringLiteral("spSkinMemo1"));
    memo_->setReadOnly(true);
    auto *close = new QPushButton(this);
    close->setObjectName(QStringLiteral("spSkinButton1"));
    // Enter does not press the close button just because it has focus.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &TFLog::CloseAndEmpty);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hints);
    // Stretch 1 gives the text area all the extra height when the window grows.
    layout->addWidget(memo_, 1);
    layout->addLayout(buttons);
    resize(560, 420);
    Retranslate(Language::Francais);
}

void TFLog::AppendLines(const QStringList &lines)
{
    for (const QString &line : lines)
        memo_->appendPlainText(line);
}

QStringList TFLog::Lines() const
{
    const QString text = memo_->toPlainText();
    // Empty text gives an empty list rather than one empty line. Example: "a\nb" gives ["a", "b"].
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TFLog::ShowLog(QWidget &opener)
{
    PlaceAbove(*this, opener);
    show();
    // raise and activateWindow bring an already visible log to the front as well.
    raise();
    activateWindow();
}

void TFLog::Retranslate(Language language)
{
    RetranslateWindow(*this, {&LogFormTable()}, language);
}

void TFLog::CloseAndEmpty()
{
    memo_->clear();
    // Only this button empties the text; closing through the title bar keeps the lines.
    close();
}

} // namespace talvo
