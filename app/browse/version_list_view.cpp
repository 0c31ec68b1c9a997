#include "browse/version_list_view.h"

#include "browse/context_menu_opener.h"
#include "browse/display_text.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QStyle>

#include <algorithm>
#include <array>

namespace talvo {

namespace {

constexpr std::array kColumnWidths{250, 90, 130, 60};
constexpr int kDateColumn = 2;
// The icon styles' cells: the list style as wide as the report's name column.
constexpr int kLargeCellWidth = 110;
constexpr int kListCellWidth = kColumnWidths[0];
constexpr int kCellMargin = 6;

} // namespace

TVersionListView::TVersionListView(TVersionSortProxy &model, QWidget *parent)
    : QStackedWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("spSkinListView1"));
    report_.setModel(&model_);
    icons_.setModel(&model_);
    icons_.setSelectionModel(report_.selectionModel());
    SetUpReport();
    SetUpIcons();
    addWidget(&report_);
    addWidget(&icons_);
    for (QAbstractItemView *view : std::array<QAbstractItemView *, 2>{&report_, &icons_}) {
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        connect(view, &QAbstractItemView::doubleClicked, this, &TVersionListView::RowOpened);
        view->installEventFilter(this);
    }
    SetViewStyle(TViewStyle::Report);
}

// Return does what a double-click does, on the current row. Qt's own
// handling would only emit `activated`, which some desktops also emit on a
// single click. In the report, Home and End choose the first and last row, as
// in a desktop's file list: a table's own go to the first and last column.
bool TVersionListView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QStackedWidget::eventFilter(watched, event);
    const auto &press = *static_cast<QKeyEvent *>(event);
    const int key = press.key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const QModelIndex current = static_cast<QAbstractItemView *>(watched)->currentIndex();
        if (current.isValid())
            emit RowOpened(current);
        return true;
    }
    const int rows = report_.model()->rowCount();
    if (watched == &report_ && (key == Qt::Key_Home || key == Qt::Key_End) &&
        press.modifiers() == Qt::NoModifier && rows > 0) {
        report_.setCurrentIndex(report_.model()->index(key == Qt::Key_Home ? 0 : rows - 1, 0));
        return true;
    }
    return QStackedWidget::eventFilter(watched, event);
}

void TVersionListView::SetUpReport()
{
    report_.setSelectionBehavior(QAbstractItemView::SelectRows);
    report_.setShowGrid(true);
    report_.setWordWrap(false);
    report_.verticalHeader()->hide();
    // The rows are of one height: 20,000 of them lay out at once.
    report_.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (std::size_t column = 0; column < kColumnWidths.size(); ++column)
        report_.setColumnWidth(int(column), kColumnWidths[column]);
    report_.setColumnWidth(kDateColumn, std::max(kColumnWidths[kDateColumn], DateColumnWidth()));
    QHeaderView *header = report_.horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    connect(header, &QHeaderView::sectionClicked, this, &TVersionListView::ColumnClicked);
    ShowSortIndicator();
}

// A wide screen font, or a locale whose dates name the month, needs more than
// the usual width for a whole date and time; cut short, the time would be
// lost. The widest is measured over every month, with two-digit days and hours.
int TVersionListView::DateColumnWidth() const
{
    const int textMargin = report_.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &report_) + 1;
    const QLocale locale;
    int widest = report_.fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00"));
    for (std::uint16_t month = 1; month <= 12; ++month) {
        const TDateTime sample = SystemTimeToDateTimeChecked({2000, month, 0, 28, 22, 58, 58, 0});
        widest = std::max(widest, report_.fontMetrics().horizontalAdvance(DateTimeText(sample, locale)));
    }
    return widest + 2 * textMargin + report_.frameWidth();
}

void TVersionListView::SetUpIcons()
{
    icons_.setUniformItemSizes(true);
    icons_.setItemDelegate(&cells_);
    icons_.setResizeMode(QListView::Adjust);
    icons_.setWordWrap(false);
}

void TVersionListView::SetViewStyle(TViewStyle style)
{
    style_ = style;
    if (style == TViewStyle::Report) {
        setCurrentWidget(&report_);
        return;
    }
    const bool large = style == TViewStyle::LargeIcons;
    icons_.setViewMode(large ? QListView::IconMode : QListView::ListMode);
    // The list style fills columns top to bottom, as a file list does.
    icons_.setFlow(large ? QListView::LeftToRight : QListView::TopToBottom);
    icons_.setWrapping(true);
    icons_.setIconSize(large ? QSize(32, 32) : QSize(16, 16));
    const QSize cell = CellSize(style);
    cells_.SetCell(cell);
    icons_.setGridSize(cell);
    setCurrentWidget(&icons_);
}

// Every cell of the two icon styles has one size, whatever its name: a long
// name is cut short with an ellipsis instead of widening every cell (a
// single name of a few hundred letters would push every picture out of
// sight), and a file type without a picture does not flatten them.
QSize TVersionListView::CellSize(TViewStyle style) const
{
    const int line = icons_.fontMetrics().height();
    if (style == TViewStyle::LargeIcons)
        return {kLargeCellWidth, 32 + line + kCellMargin};
    return {kListCellWidth, std::max(16, line) + kCellMargin};
}

QSize TVersionListView::sizeHint() const
{
    const int scrollBar = report_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &report_);
    QSize hint = QStackedWidget::sizeHint();
    hint.setWidth(report_.horizontalHeader()->length() + 2 * report_.frameWidth() + scrollBar);
    return hint;
}

QAbstractItemView *TVersionListView::CurrentView()
{
    if (style_ == TViewStyle::Report)
        return &report_;
    return &icons_;
}

std::vector<const TSmall *> TVersionListView::SelectedRows() const
{
    QModelIndexList rows = report_.selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    std::vector<const TSmall *> selected;
    for (const QModelIndex &row : rows)
        if (const TSmall *data = model_.SmallAt(row))
            selected.push_back(data);
    return selected;
}

void TVersionListView::ShowSortIndicator()
{
    report_.horizontalHeader()->setSortIndicator(
        model_.SortColumn(), model_.SortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TVersionListView::AttachPopupMenu(QMenu &menu)
{
    for (QAbstractItemView *view : std::array<QAbstractItemView *, 2>{&report_, &icons_})
        new TContextMenuOpener(*view, menu);
    menu.addSeparator();
    AddStyleItem(menu, "Icnes1", TViewStyle::LargeIcons);
    AddStyleItem(menu, "Liste1", TViewStyle::List);
    AddStyleItem(menu, "Dtails1", TViewStyle::Report);
}

void TVersionListView::AddStyleItem(QMenu &menu, const char *name, TViewStyle style)
{
    QAction *item = menu.addAction(QLatin1String(name));
    item->setObjectName(QLatin1String(name));
    item->setCheckable(true);
    item->setChecked(style == style_);
    styleItems_.addAction(item);
    connect(item, &QAction::toggled, this, [this, style](bool marked) {
        if (marked)
            SetViewStyle(style);
    });
}

void TVersionListView::ColumnClicked(int column)
{
    model_.ColumnClick(column);
    ShowSortIndicator();
}

} // namespace talvo
