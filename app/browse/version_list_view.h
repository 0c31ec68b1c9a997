#pragma once
// The version list widget ("spSkinListView1"): one model shown in three
// styles, large icons, list and report (columns with grid lines, whole-row
// selection), sharing one selection. Labels are never edited. A click on a
// column header sorts by it; a double-click, or Return on the current row,
// asks the window to open the row; Home and End choose the first and last
// row. The window's pop-up menu of the list opens on a right-click or the
// Menu key and carries the three styles as exclusive items, the report style
// marked at start.

#include "browse/fixed_cell_delegate.h"
#include "browse/version_sort_proxy.h"

#include <QActionGroup>
#include <QListView>
#include <QStackedWidget>
#include <QTableView>

class QMenu;

namespace talvo {

enum class TViewStyle { LargeIcons, List, Report };

class TVersionListView : public QStackedWidget {
    Q_OBJECT

public:
    explicit TVersionListView(TVersionSortProxy &model, QWidget *parent = nullptr);

    void SetViewStyle(TViewStyle style);
    TViewStyle ViewStyle() const { return style_; }
    // The view of the current style.
    QAbstractItemView *CurrentView();
    // The selected rows' data, in the shown order.
    std::vector<const TSmall *> SelectedRows() const;
    // The header's arrow after the model was sorted elsewhere.
    void ShowSortIndicator();
    // Shows `menu` on a right-click or the Menu key and adds the style items
    // "Icnes1", "Liste1" and "Dtails1" to it.
    void AttachPopupMenu(QMenu &menu);
    // As wide as every column of the report with a vertical scroll bar.
    QSize sizeHint() const override;

signals:
    void RowOpened(const QModelIndex &proxyIndex);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetUpReport();
    int DateColumnWidth() const;
    void SetUpIcons();
    void ColumnClicked(int column);
    QSize CellSize(TViewStyle style) const;
    void AddStyleItem(QMenu &menu, const char *name, TViewStyle style);

    TVersionSortProxy &model_;
    // Declared before the views, which use it until they go.
    TFixedCellDelegate cells_;
    QTableView report_;
    QListView icons_;
    TViewStyle style_ = TViewStyle::Report;
    QActionGroup styleItems_{this};
};

} // namespace talvo
