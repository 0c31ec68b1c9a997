/*
 * Builds the account-information window: two caption-and-value rows, for space used and for files
 * stored, each followed by a gauge row with no caption. ShowValues copies a TPanelValues into the
 * labels and gauges. The web-page button opens the address for more space.
 */
#include "account/infos_compte_form.h"

#include "account/account_tables.h"
#include "account_state/panel_values.h"
#include "catalogue/global_messages.h"
#include "translation/window_translator.h"
#include "widgets/form_helpers.h"

#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace talvo {
namespace {

// The percent goes through GaugeValue; a hidden gauge is set to 0, so no old reading stays in it.
void ShowGauge(QProgressBar &gauge, bool shown, int percent)
{
    gauge.setValue(shown ? GaugeValue(percent) : 0);
    gauge.setVisible(shown);
}

} // namespace

TFormInfosCompte::TFormInfosCompte(QWidget *parent)
    : TAccountStateForm([] { return Messages()->strsURLAugmenterEspace; }, parent)
{
    space_ = Named(new QLabel(this), "LabelValeurEspace");
    spaceGauge_ = Gauge(this, "spSkinGaugeEspace");
    files_ = Named(new QLabel(this), "LabelValeurFichiers");
    filesGauge_ = Gauge(this, "spSkinGaugeFichiers");
    auto *form = new QFormLayout;
    form->addRow(Named(new QLabel(this), "LabelEspace"), space_);
    // An empty caption puts the gauge in the value column, under its value.
    form->addRow(QString(), spaceGauge_);
    form->addRow(Named(new QLabel(this), "LabelFichiers"), files_);
    form->addRow(QString(), filesGauge_);
    Content().addLayout(form);
    setMinimumWidth(420);
    Retranslate(Language::Francais);
}

void TFormInfosCompte::ShowValues(const TPanelValues &values)
{
    space_->setText(values.spaceText);
    ShowGauge(*spaceGauge_, values.spaceGaugeShown, values.spacePercent);
    files_->setText(values.filesText);
    ShowGauge(*filesGauge_, values.filesGaugeShown, values.filesPercent);
}

void TFormInfosCompte::Retranslate(Language language)
{
    RetranslateWindow(*this, {&InfosCompteTable()}, language);
}

} // namespace talvo
