/*
 * Orders the version list's rows: a per-column comparison gives -1, 0 or 1, the sort direction
 * then flips it, and the parent row is kept first in either direction.
 */
#include "browse/compare_list_data.h"

namespace talvo {

namespace {

template <typename T> int Order(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Folders before files; 0 when both are of one kind.
int FoldersFirst(const TSmall &A, const TSmall &B)
{
    // Negating IsFolder makes folders compare as false, and false is less than true, so a folder
    // gets -1 against a file.
    return Order(!A.IsFolder(), !B.IsFolder());
}

int CompareNames(const TSmall &A, const TSmall &B, const QCollator &names)
{
    if (const int kinds = FoldersFirst(A, B))
        return kinds;
    // Turns the collator's signed result into -1, 0 or 1.
    return Order(names.compare(A.Name, B.Name), 0);
}

int CompareSizes(const TSmall &A, const TSmall &B, const QCollator &names)
{
    // Two folders have no sizes to compare, so they fall back to name order.
    if (A.IsFolder() && B.IsFolder())
        return CompareNames(A, B, names);
    if (const int kinds = FoldersFirst(A, B))
        return kinds;
    return Order(A.Size, B.Size);
}

int CompareDates(const TSmall &A, const TSmall &B)
{
    if (const int kinds = FoldersFirst(A, B))
        return kinds;
    return Order(A.Date, B.Date);
}

int CompareColumn(const TSmall &A, const TSmall &B, int Column, const QCollator &names)
{
    switch (Column) {
    case 0:
        return CompareNames(A, B, names);
    case 1:
        return CompareSizes(A, B, names);
    case 2:
        return CompareDates(A, B);
    default:
        return 0;
    }
}

} // namespace

int CompareListData(const TSmall &A, const TSmall &B, int Column, bool SortAscending, const QCollator &names)
{
    const int order = CompareColumn(A, B, Column, names);
    const int directed = SortAscending ? order : -order;
    // The parent check comes after the direction is applied, so a descending sort still puts the
    // parent row first; when both rows are parent rows, A comes first.
    if (A.IsParentRow())
        return -1;
    if (B.IsParentRow())
        return 1;
    return directed;
}

QCollator ListNameCollator(const QLocale &locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace talvo
