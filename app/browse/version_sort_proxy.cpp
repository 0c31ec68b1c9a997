/*
 * Orders the version list model for the views, keeping the sort column and direction in the proxy
 * instead of in Qt's sort order. lessThan fetches each row's data through the list model and
 * passes it, with column, direction and a locale collator, to CompareListData, while Qt's sort is
 * always asked for ascending. With dynamic sorting off, the order changes through SortByName,
 * ColumnClick and Resort.
 */
#include "browse/version_sort_proxy.h"

namespace talvo {

TVersionSortProxy::TVersionSortProxy(QObject *parent)
    : QSortFilterProxyModel(parent), names_(ListNameCollator(QLocale()))
{
    // The list is sorted when asked to, once per listing, not on every change.
    setDynamicSortFilter(false);
}

void TVersionSortProxy::SetListModel(TVersionListModel *model)
{
    // The typed pointer is kept for SmallAt lookups, since sourceModel() only gives the generic
    // model.
    listModel_ = model;
    setSourceModel(model);
}

void TVersionSortProxy::SortByName()
{
    sortColumn_ = 0;
    sortAscending_ = true;
    Resort();
}

void TVersionSortProxy::ForgetSortColumn()
{
    sortColumn_ = -1;
    sortAscending_ = true;
}

void TVersionSortProxy::ColumnClick(int column)
{
    // Clicking column 2 twice gives ascending, then descending; after ForgetSortColumn (-1) any
    // column counts as new and starts ascending.
    if (column == sortColumn_) {
        sortAscending_ = !sortAscending_;
    } else {
        sortColumn_ = column;
        sortAscending_ = true;
    }
    Resort();
}

void TVersionSortProxy::Resort()
{
    // The direction is applied inside lessThan through sortAscending_, not through this order
    // argument.
    sort(sortColumn_, Qt::AscendingOrder);
}

const TSmall *TVersionSortProxy::SmallAt(const QModelIndex &proxyIndex) const
{
    if (!listModel_ || !proxyIndex.isValid())
        return nullptr;
    return listModel_->SmallAt(mapToSource(proxyIndex).row());
}

bool TVersionSortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const TSmall *a = listModel_ ? listModel_->SmallAt(left.row()) : nullptr;
    const TSmall *b = listModel_ ? listModel_->SmallAt(right.row()) : nullptr;
    // A row without data is never less than another, so it compares as equal.
    if (!a || !b)
        return false;
    return CompareListData(*a, *b, sortColumn_, sortAscending_, names_) < 0;
}

} // namespace talvo
