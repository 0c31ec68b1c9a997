#include "shell/folder_dialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <algorithm>

namespace talvo {

namespace {

// The file model's columns: name, size, type, date modified.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

// The width the view's cells take for `text`, as the view measures them.
int CellWidth(const QAbstractItemView &view, const QString &text)
{
    QStyleOptionViewItem cell;
    cell.initFrom(&view);
    cell.font = view.font();
    cell.features = QStyleOptionViewItem::HasDisplay;
    cell.text = text;
    return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), &view).width();
}

// Qt sizes the date column for a short American date and time; the file
// model writes dates in the system locale's short form, which may be longer
// or name the month, and the time was cut, as was a long caption. The widest
// date is measured over every month, with two-digit days and hours.
void FitDateColumn(QTreeView &details)
{
    const QLocale locale = QLocale::system();
    QHeaderView &header = *details.header();
    int widest = std::max(header.sectionSize(kDateColumn), header.sectionSizeHint(kDateColumn));
    for (int month = 1; month <= 12; ++month) {
        const QDateTime sample(QDate(2000, month, 28), QTime(22, 58, 58));
        widest = std::max(widest, CellWidth(details, locale.toString(sample, QLocale::ShortFormat)));
    }
    header.resizeSection(kDateColumn, widest);
}

// The side bar takes the width the last picker left in Qt's settings, which
// may have fitted other names (an English "Computer"): a longer name was
// cut. It is kept wide enough for its places' names, a scroll bar included.
void FitSideBar(QFileDialog &dialog)
{
    auto *sideBar = dialog.findChild<QListView *>(QStringLiteral("sidebar"));
    if (!sideBar)
        return;
    sideBar->setMinimumWidth(sideBar->sizeHintForColumn(0) + 2 * sideBar->frameWidth() +
                             sideBar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sideBar));
}

} // namespace

std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget &owner, const QString &title, const QString &directory)
{
    auto dialog = std::make_unique<QFileDialog>(&owner, title, directory);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    if (auto *details = dialog->findChild<QTreeView *>()) {
        details->hideColumn(kSizeColumn);
        details->hideColumn(kTypeColumn);
        FitDateColumn(*details);
    }
    FitSideBar(*dialog);
    return dialog;
}

} // namespace talvo
