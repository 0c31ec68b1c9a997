/*
 * Builds the account panel's labels and gauges and turns the reader's two results into shown
 * texts. A refresh first reads the window's account, then the reader reports each reading on its
 * own signal. A reading for the account still shown updates its labels and the INI cache, or falls
 * back to the cache on failure. Every reading, dropped or shown, then resets the refresh label and
 * emits ReadingEnded. The last good quota is kept so that Retranslate can format it again.
 */
#include "shell/account_panel.h"

#include "account_state/renewal_date.h"
#include "catalogue/global_messages.h"
#include "widgets/form_helpers.h"
#include "widgets/talvo_label.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>

namespace talvo {
namespace {

// The refresh label's colours, and the renewal link's (navy, black).
constexpr quint32 kRefreshOn = 10909796;
// These values are given in BGR order and go through ColorFromBgr.
constexpr quint32 kRefreshOff = 4665897;
constexpr quint32 kNavy = 0x800000;
constexpr quint32 kBlack = 0;

TTalvoLabel *HoverLabel(QWidget *parent, const char *name, quint32 on, quint32 off)
{
    auto *label = Named(new TTalvoLabel(parent), name);
    label->SetOnMoveColor(ColorFromBgr(on));
    label->SetOffMoveColor(ColorFromBgr(off));
    // The label starts in its off colour.
    label->SetFontColor(ColorFromBgr(off));
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

QString Bracketed(const QString &text)
{
    return QStringLiteral("[ ") + text + QStringLiteral(" ]");
}

void ShowGauge(QProgressBar &gauge, bool shown, int value)
{
    // A hidden gauge is reset to 0 and disabled, so a later read of its value gives 0.
    gauge.setValue(shown ? GaugeValue(value) : 0);
    gauge.setVisible(shown);
    gauge.setEnabled(shown);
}

} // namespace

TAccountPanel::TAccountPanel(TAccountPanelServices services, QWidget *parent)
    : QWidget(parent), services_(std::move(services)), reader_(services_.session)
{
    BuildControls();
    connect(&reader_, &TAccountStateReader::RenewalDateRead, this, &TAccountPanel::RenewalDateDone);
    connect(&reader_, &TAccountStateReader::QuotaRead, this, &TAccountPanel::QuotaInfoDone);
}

void TAccountPanel::BuildControls()
{
    // Object names are kept as they are, because a window's table names its controls by them.
    userName_ = Named(new QLabel(this), "LabelValeurNomUtilisateur");
    userName_->hide();
    auto *renewalLink = HoverLabel(this, "OnmoveLabel2", kNavy, kBlack);
    renewalDate_ = Named(new QLabel(this), "LabelValeurDateRenouvellement");
    auto *warning = Named(new QLabel(this), "Image1");
    warning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    warning->hide();
    auto *spaceLink = HoverLabel(this, "spSkinLinkLabel1", kBlack, kBlack);
    space_ = Named(new QLabel(this), "LabelValeurEspaceRestant");
    spaceGauge_ = Gauge(this, "spSkinGauge2");
    auto *filesLink = HoverLabel(this, "spSkinLinkLabel3", kBlack, kBlack);
    files_ = Named(new QLabel(this), "lValNbFich");
    filesGauge_ = Gauge(this, "spSkinGauge3");
    // Thin bars, to fit the panel's text lines.
    for (QProgressBar *gauge : {spaceGauge_, filesGauge_})
        gauge->setMaximumHeight(14);
    refreshLabel_ = HoverLabel(this, "OnmoveLabel1", kRefreshOn, kRefreshOff);

    // Links do nothing when no web page service is set.
    const auto openPage = [this](const QString &url) {
        if (services_.openWebPage)
            services_.openWebPage(url);
    };
    connect(renewalLink, &TTalvoLabel::Clicked, this, [openPage] { openPage(Messages()->strsURLRenew); });
    for (TTalvoLabel *link : {spaceLink, filesLink})
        connect(link, &TTalvoLabel::Clicked, this, [openPage] { openPage(Messages()->strsURLAugmenterEspace); });
    connect(refreshLabel_, &TTalvoLabel::MouseUp, this, &TAccountPanel::RefreshAccountInfo);
    // A double click starts a refresh as well as a mouse up.
    connect(refreshLabel_, &TTalvoLabel::DoubleClicked, this, &TAccountPanel::RefreshAccountInfo);

    // Row 0 holds the links, row 1 the values and row 2 the gauges. The renewal date spans columns
    // 0 and 1, and columns 2 and 3 take the spare width.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    grid->addWidget(renewalLink, 0, 0);
    grid->addWidget(warning, 0, 1);
    grid->addWidget(renewalDate_, 1, 0, 1, 2);
    grid->addWidget(spaceLink, 0, 2);
    grid->addWidget(space_, 1, 2);
    grid->addWidget(spaceGauge_, 2, 2);
    grid->addWidget(filesLink, 0, 3);
    grid->addWidget(files_, 1, 3);
    grid->addWidget(filesGauge_, 2, 3);
    grid->addWidget(refreshLabel_, 0, 4, Qt::AlignRight);
    grid->addWidget(userName_, 1, 4);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
}

void TAccountPanel::RefreshAccountInfo()
{
    // The in-progress text stays until the first of the two readings ends, because each reading's
    // end resets it.
    refreshLabel_->setText(Bracketed(Messages()->strsActualisationEnCours));
    actualTimer();
}

void TAccountPanel::actualTimer()
{
    // The account is read again when each reading ends, so a reading for a login that is no longer
    // shown is dropped.
    const TPanelAccount account = services_.account();
    userName_->setText(account.settingsLogin);
    reader_.Refresh(account.cached, services_.lang());
}

bool TAccountPanel::ForShownAccount(const QString &login) const
{
    return services_.account().cached.login == login;
}

void TAccountPanel::RenewalDateDone(const TRenewalDateReading &reading)
{
    // A dropped reading still ends the refresh.
    if (ForShownAccount(reading.login)) {
        const IniCache cache = services_.cache();
        if (reading.date) {
            const QString text = RenewalDateText(*reading.date, QLocale());
            renewalDate_->setText(text);
            // The formatted text is cached, so a failed reading later shows it unchanged, even
            // after a change of language.
            cache.WriteIniCache(QStringLiteral("datefin"), text);
        } else {
            renewalDate_->setText(cache.ReadIniCache(QStringLiteral("datefin")));
        }
        emit RenewalDateShown();
    }
    RefreshEnded();
}

void TAccountPanel::QuotaInfoDone(const TQuotaReading &reading)
{
    if (ForShownAccount(reading.login)) {
        const IniCache cache = services_.cache();
        // A failed reading clears the kept quota, so Retranslate leaves the cache's texts alone.
        shownQuota_ = reading.quota;
        if (reading.quota)
            ShowQuota(*reading.quota, cache);
        else
            ShowCachedSpaceGauge(cache);
        // Either way the texts come from the cache, which a good reading has just written.
        files_->setText(cache.ReadIniCache(QStringLiteral("fichiers")));
        space_->setText(cache.ReadIniCache(QStringLiteral("espace")));
        const QString filesGauge = cache.ReadIniCache(QStringLiteral("gaugefichiers"));
        // A cached "0" leaves the gauge as it stands rather than setting it to zero.
        if (filesGauge != QStringLiteral("0"))
            filesGauge_->setValue(GaugeValue(filesGauge.toInt()));
        emit QuotaShown();
    }
    RefreshEnded();
}

void TAccountPanel::ShowCachedSpaceGauge(const IniCache &cache)
{
    const QString spaceGauge = cache.ReadIniCache(QStringLiteral("gaugeespace"));
    if (spaceGauge != QStringLiteral("0"))
        spaceGauge_->setValue(GaugeValue(spaceGauge.toInt()));
}

void TAccountPanel::ShowQuota(const TQuotaValues &quota, const IniCache &cache)
{
    const TPanelValues values = ShowQuotaTexts(quota);
    cache.WriteIniCache(QStringLiteral("espace"), values.spaceText);
    ShowGauge(*spaceGauge_, values.spaceGaugeShown, values.spacePercent);
    cache.WriteIniCache(QStringLiteral("gaugeespace"), QString::number(values.spacePercent));
    // The file counts change only on a good reading; a failed one keeps the last values.
    quotaFiles_ = quota.files;
    quotaFilesMax_ = quota.fileQuota;
    ShowGauge(*filesGauge_, values.filesGaugeShown, values.filesPercent);
    cache.WriteIniCache(QStringLiteral("fichiers"), values.filesText);
    // The value is read back from the gauge, so a hidden files gauge is cached as 0, unlike the
    // space percent.
    cache.WriteIniCache(QStringLiteral("gaugefichiers"), QString::number(filesGauge_->value()));
}

TPanelValues TAccountPanel::ShowQuotaTexts(const TQuotaValues &quota)
{
    // The texts use the current messages and the default locale, which is what lets Retranslate
    // rewrite them.
    TPanelValues values = PanelValuesFrom(quota, *Messages(), QLocale());
    space_->setText(values.spaceText);
    files_->setText(values.filesText);
    return values;
}

void TAccountPanel::Retranslate()
{
    if (shownQuota_)
        ShowQuotaTexts(*shownQuota_);
}

void TAccountPanel::RefreshEnded()
{
    // Back to the idle text, whichever reading ended.
    refreshLabel_->setText(Bracketed(Messages()->strsActualiser));
    emit ReadingEnded();
}

} // namespace talvo
