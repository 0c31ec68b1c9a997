#pragma once
// The version list's order: CompareListData on the sort column. The proxy
// keeps the direction itself and always sorts "ascending" by that
// comparison, so that the parent row stays first in both directions.

#include "browse/compare_list_data.h"
#include "browse/version_list_model.h"

#include <QCollator>
#include <QSortFilterProxyModel>

namespace talvo {

class TVersionSortProxy : public QSortFilterProxyModel {
public:
    explicit TVersionSortProxy(QObject *parent = nullptr);

    void SetListModel(TVersionListModel *model);
    void SetNameLocale(const QLocale &locale) { names_ = ListNameCollator(locale); }

    int SortColumn() const { return sortColumn_; }
    bool SortAscending() const { return sortAscending_; }

    // After a listing: column 0, ascending.
    void SortByName();
    // No sort column (-1), ascending: the next click on any column sorts
    // ascending by it. The rows keep their order.
    void ForgetSortColumn();
    // The same column again toggles the direction; another one sorts
    // ascending by it.
    void ColumnClick(int column);
    // Sorts once more by the current column and direction (after a bulk update).
    void Resort();
    // Null outside the list.
    const TSmall *SmallAt(const QModelIndex &proxyIndex) const;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    TVersionListModel *listModel_ = nullptr;
    QCollator names_;
    int sortColumn_ = 0;
    bool sortAscending_ = true;
};

} // namespace talvo
