/*
 * Builds the date-filter dialog: a button group of five radio items whose ids equal their indexes,
 * two date edits under the last item, and OK and Cancel buttons that end the dialog with their own
 * results. Every change of item, whether clicked or set through SetItemIndex, goes through
 * ItemChosen. That enables the edits only for the custom item and blanks them otherwise. A blank
 * edit holds its minimum date and shows the special-value text, so DateFrom and DateTo return that
 * minimum whenever another item is chosen.
 */
#include "dialogs/filter_dates_form.h"

#include "dialogs/dialog_tables.h"
#include "translation/window_translator.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace talvo {

namespace {

// Number of radio items, with ids 0 to 4.
constexpr int kItemCount = 5;
// Index of the only item with dates of its own; it must stay below kItemCount.
constexpr int kCustomRangeItem = 4;

// A disabled edit shows no date: its lowest date is written as a blank.
QDateEdit *DateEdit(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setCalendarPopup(true);
    // Qt shows the special-value text whenever the date equals the minimum, so a single space
    // makes that date look empty.
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setDate(edit->minimumDate());
    edit->setEnabled(false);
    return edit;
}

QPushButton *Button(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

TFFiltreDates::TFFiltreDates(QWidget *parent)
    : QDialog(parent), items_(new QButtonGroup(this)), from_(DateEdit(this, "dateDebut")),
      to_(DateEdit(this, "dateFin"))
{
    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("radiogroupe"));
    auto *itemsLayout = new QVBoxLayout(group);
    // The id is the index, so checkedId gives ItemIndex directly.
    for (int index = 0; index < kItemCount; ++index) {
        auto *item = new QRadioButton(group);
        item->setObjectName(QStringLiteral("radiogroupe%1").arg(index));
        items_->addButton(item, index);
        itemsLayout->addWidget(item);
    }
    auto *from = new QLabel(this);
    from->setObjectName(QStringLiteral("Label1"));
    auto *to = new QLabel(this);
    to->setObjectName(QStringLiteral("Label2"));
    auto *range = new QHBoxLayout;
    // Indents the date row so it sits under the radio items' texts.
    range->addSpacing(24);
    range->addWidget(from);
    range->addWidget(from_);
    range->addWidget(to);
    range->addWidget(to_);
    range->addStretch();
    itemsLayout->addLayout(range);

    QPushButton *ok = Button(this, "OKBtn");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(kResultOk); });
    QPushButton *cancel = Button(this, "CancelBtn");
    connect(cancel, &QPushButton::clicked, this, [this] { done(kResultCancel); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // Only clicks emit idClicked.
    connect(items_, &QButtonGroup::idClicked, this, &TFFiltreDates::ItemChosen);
    // Starts on item 0 with both dates blank and disabled.
    SetItemIndex(0);
    Retranslate(Language::Francais);
}

int TFFiltreDates::ItemIndex() const
{
    return items_->checkedId();
}

void TFFiltreDates::SetItemIndex(int index)
{
    // For an index with no button, nothing is checked, but ItemChosen still runs as it does for a
    // non-custom item.
    if (QAbstractButton *item = items_->button(index))
        item->setChecked(true);
    // setChecked emits no idClicked, so the dates have to be updated here.
    ItemChosen(index);
}

QDate TFFiltreDates::DateFrom() const
{
    return from_->date();
}

QDate TFFiltreDates::DateTo() const
{
    return to_->date();
}

void TFFiltreDates::Retranslate(Language language)
{
    RetranslateWindow(*this, {&FilterDatesFormTable()}, language);
}

void TFFiltreDates::reject()
{
    // Escape and the close box give kResultCancel (2) instead of QDialog::Rejected (0).
    done(kResultCancel);
}

// The dates are edited only for the custom range; leaving it empties them.
// Coming back to it starts from today rather than from a blank, so the
// custom range always has two real dates.
void TFFiltreDates::ItemChosen(int index)
{
    // Example: choosing item 4 while both edits are blank sets both to today. Choosing it again
    // with 04/03/2025 already set keeps that date. Choosing item 1 resets both to the minimum and
    // disables them.
    const bool custom = index == kCustomRangeItem;
    for (QDateEdit *edit : {from_, to_}) {
        if (custom && edit->date() == edit->minimumDate())
            edit->setDate(QDate::currentDate());
        if (!custom)
            edit->setDate(edit->minimumDate());
        edit->setEnabled(custom);
    }
}

} // namespace talvo
