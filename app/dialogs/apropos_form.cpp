/*
 * Builds the about box in code from named labels, a phone row, a rich-text link and an OK button
 * that closes with result 1. Retranslate stores the language, applies the dialog's translation
 * table and then calls FillCaptions, which puts the program and brand names into the translated
 * texts and hides the phone and link. showEvent refreshes the version and phone texts each time
 * the box appears, in the last language set.
 */
#include "dialogs/apropos_form.h"

#include "dialogs/dialog_tables.h"
#include "translation/captions.h"
#include "translation/web_page.h"
#include "translation/window_translator.h"
#include "widgets/window_opener.h"

#include "catalogue/catalogue_format.h"
#include "catalogue/catalogue_tables.h"
#include "edition/edition_names.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvo {

namespace {

QLabel *NamedLabel(const char *name, QWidget *parent)
{
    // The label is a child of parent, so Qt deletes it along with the dialog.
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

TFormAPropos::TFormAPropos(QWidget *parent)
    : QDialog(parent), name_(NamedLabel("Label1", this)), brand_(NamedLabel("Label2", this)),
      version_(NamedLabel("LabelVersion", this)), phoneCaption_(NamedLabel("Label4", this)),
      phone_(NamedLabel("phone", this)), link_(NamedLabel("spSkinLinkLabel1", this))
{
    setObjectName(QStringLiteral("FormAPropos"));
    QFont nameFont = name_->font();
    nameFont.setBold(true);
    // The name is bold and 1.4 times the font's size, for example 10 pt becomes 14 pt.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.4);
    name_->setFont(nameFont);
    QLabel *rights = NamedLabel("Label3", this);
    link_->setTextFormat(Qt::RichText);
    // The href is only a placeholder; any click on the link opens the address held in the
    // strSocieteWeb message.
    connect(link_, &QLabel::linkActivated, this, &TFormAPropos::OpenSocieteWeb);
    auto *ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("spSkinButton1"));
    // done(1) closes the dialog with result 1, as accept() would.
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });

    auto *phoneRow = new QHBoxLayout;
    phoneRow->addWidget(phoneCaption_);
    phoneRow->addWidget(phone_);
    phoneRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    for (QLabel *line : {name_, brand_, version_, rights})
        layout->addWidget(line);
    layout->addLayout(phoneRow);
    layout->addWidget(link_);
    layout->addStretch();
    layout->addLayout(buttons);
    setMinimumWidth(340);
    // Running the translation here gives every label its French text before the box is first
    // shown.
    Retranslate(Language::Francais);
}

void TFormAPropos::ShowAbout()
{
    ShowInFront(*this);
}

void TFormAPropos::Retranslate(Language language)
{
    language_ = language;
    RetranslateWindow(*this, {&AProposFormTable()}, language);
    FillCaptions();
}

void TFormAPropos::FillCaptions()
{
    // This must run after RetranslateWindow, because the label's just-translated text is used as
    // the template the name is put into.
    name_->setText(FormatCatalogueText(name_->text(), {QString::fromLatin1(ExplorerName)}));
    brand_->setText(FormatCatalogueText(brand_->text(), {QString::fromLatin1(BrandName)}));
    // Escaping the message keeps characters such as & or < from breaking the anchor markup.
    link_->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(Message("strSocieteWeb").toHtmlEscaped()));
    for (QLabel *hidden : {phoneCaption_, phone_, link_})
        hidden->hide();
}

void TFormAPropos::showEvent(QShowEvent *event)
{
    // Set on every show, so a language change made since the last showing is used.
    version_->setText(Message("strsVersionLabel") + QLatin1String(kExplorerVersion));
    phone_->setText(Message("strsPhone"));
    QDialog::showEvent(event);
}

void TFormAPropos::OpenSocieteWeb() const
{
    OpenWebPage(Message("strSocieteWeb"));
}

QString TFormAPropos::Message(const char *key) const
{
    // Messages come from the main table, in the language last given to Retranslate.
    return MainTable().Message(QLatin1String(key), language_);
}

} // namespace talvo
