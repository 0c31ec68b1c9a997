/*
 * Creates labels, edits, buttons and gauges parented to the given widget, names each one through
 * Named, and adds it to the caller's layout.
 */
#include "widgets/form_helpers.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace talvo {

namespace {
constexpr int kFieldLetters = 30;
} // namespace

QLineEdit *AddField(QFormLayout &form, const char *labelName, const char *editName, QWidget *parent)
{
    auto *label = Named(new QLabel(parent), labelName);
    auto *edit = Named(new QLineEdit(parent), editName);
    // Thirty average characters in the edit's own font, so the width follows the font size.
    edit->setMinimumWidth(kFieldLetters * edit->fontMetrics().averageCharWidth());
    form.addRow(label, edit);
    return edit;
}

QPushButton *AddButton(QHBoxLayout &row, const char *name, QWidget *parent)
{
    auto *button = Named(new QPushButton(parent), name);
    // In a dialog, push buttons default to auto-default and would take Enter when focused.
    button->setAutoDefault(false);
    row.addWidget(button);
    return button;
}

QProgressBar *Gauge(QWidget *parent, const char *name)
{
    auto *gauge = Named(new QProgressBar(parent), name);
    // A 0 to 100 range makes the value read directly as a percentage.
    gauge->setRange(0, 100);
    gauge->setValue(0);
    return gauge;
}

} // namespace talvo
