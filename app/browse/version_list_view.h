#pragma once
// The version list widget ("spSkinListView1"): one model shown in three
// styles, large icons, list and report (columns with grid lines, whole-row
// selection), sharing one selection. Labels are never edited. A click on a
// column header sorts by it; a double-click asks the window to open the row.

#include "browse/version_sort_proxy.h"

#include <QListView>
#include <QStackedWidget>
#include <QTableView>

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

signals:
    void RowOpened(const QModelIndex &proxyIndex);

private:
    void SetUpReport();
    void SetUpIcons();
    void ColumnClicked(int column);

    TVersionSortProxy &model_;
    QTableView report_;
    QListView icons_;
    TViewStyle style_ = TViewStyle::Report;
};

} // namespace talvo
