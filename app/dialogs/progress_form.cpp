/*
 * Builds the progress window: a list of log lines and one cancel button. The button, the close box
 * and Escape all call the stop request set by SetStopRequest; with none set they do nothing, and
 * the window stays open in every case. ShowFileCount rewrites the caption after its first dash.
 */
#include "dialogs/progress_form.h"

#include "dialogs/dialog_tables.h"
#include "translation/window_translator.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvo {

namespace {

// Letters in a usual log line, used to size the window's width.
constexpr int kTypicalLineLetters = 96;

} // namespace

TFormProgressSFTP::TFormProgressSFTP(QWidget *parent) : QDialog(parent), lines_(new QListWidget(this))
{
    lines_->setObjectName(QStringLiteral("ListBox1"));
    auto *cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("spSkinButton1"));
    connect(cancel, &QPushButton::clicked, this, &TFormProgressSFTP::RequestStop);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lines_);
    layout->addLayout(buttons);
    // Wide enough for a usual log line (a restored file's path); longer ones
    // scroll.
    resize(kTypicalLineLetters * fontMetrics().averageCharWidth(), 300);
    Retranslate(Language::Francais);
}

void TFormProgressSFTP::SetStopRequest(std::function<void()> stopRequest)
{
    stopRequest_ = std::move(stopRequest);
}

void TFormProgressSFTP::ClearLines()
{
    lines_->clear();
}

void TFormProgressSFTP::AddLine(const QString &line)
{
    lines_->addItem(line);
    // Selecting the last row scrolls the list to it.
    lines_->setCurrentRow(lines_->count() - 1);
}

void TFormProgressSFTP::ShowFileCount(const QString &count)
{
    const QString caption = windowTitle();
    // Example: caption "A - old" with count "3/10" has its dash at index 2. left(4) keeps "A - ",
    // giving "A - 3/10".
    const qsizetype dash = caption.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return;
    setWindowTitle(caption.left(dash + 2) + count);
}

void TFormProgressSFTP::Retranslate(Language language)
{
    RetranslateWindow(*this, {&ProgressFormTable()}, language);
}

void TFormProgressSFTP::closeEvent(QCloseEvent *event)
{
    // Ignored, so the window stays open until the job ends.
    event->ignore();
    RequestStop();
}

void TFormProgressSFTP::reject()
{
    // Escape would hide the window; it stops the job like the close box.
    RequestStop();
}

void TFormProgressSFTP::RequestStop() const
{
    // An unlinked window does nothing on a stop request.
    if (stopRequest_)
        stopRequest_();
}

} // namespace talvo
