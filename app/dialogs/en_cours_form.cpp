#include "dialogs/en_cours_form.h"

#include "dialogs/busy_gauge.h"
#include "dialogs/dialog_tables.h"
#include "translation/window_translator.h"
#include "widgets/window_opener.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <utility>

namespace talvo {

TFormEnCours::TFormEnCours(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), gauge_(new QProgressBar(this)),
      busy_(new TBusyGauge(*gauge_, this))
{
    setObjectName(QStringLiteral("FormEnCours"));
    setWindowModality(Qt::ApplicationModal);
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    gauge_->setObjectName(QStringLiteral("spSkinGauge1"));
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    gauge_->setTextVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(gauge_);
    setMinimumWidth(300);
    Retranslate(Language::Francais);
}

TFormEnCours::TTicket TFormEnCours::StartWaiting(QWidget &opener, QObject &context,
                                                 std::function<void()> closedByUser)
{
    PlaceAbove(*this, opener);
    closedContext_ = &context;
    closedByUser_ = std::move(closedByUser);
    // Modal for the whole program, but not waited on here: open() would
    // make it modal for its parent only.
    busy_->SetEnabled(true);
    setResult(0);
    show();
    return ++ticket_;
}

bool TFormEnCours::Waiting() const
{
    return busy_->Enabled();
}

void TFormEnCours::EndWaiting(TTicket ticket)
{
    if (ticket != ticket_ || !Waiting())
        return; // another test's wait, or closed by the user already: its result stays
    busy_->SetEnabled(false);
    closedByUser_ = {};
    done(0);
}

void TFormEnCours::Retranslate(Language language)
{
    RetranslateWindow(*this, {&EnCoursFormTable()}, language);
}

void TFormEnCours::closeEvent(QCloseEvent *event)
{
    event->accept();
    reject();
}

void TFormEnCours::reject()
{
    // The close box and Escape: the user stops waiting for this test.
    const bool waited = Waiting();
    busy_->SetEnabled(false);
    const std::function<void()> closedByUser = std::exchange(closedByUser_, {});
    done(waited ? kClosedByUser : 0);
    if (waited && closedContext_ && closedByUser)
        closedByUser();
}

} // namespace talvo
