#pragma once
// The order of the version list. Folders (size -1) come before files in
// every column that orders; column 0 orders by name, 1 by size, 2 by date,
// any other column leaves the rows unordered. A descending order negates the
// comparison, but the parent row stays first in both orders.

#include "browse/small_data.h"

#include <QCollator>

namespace talvo {

// Negative when A comes before B. The collator compares names (letter case
// ignored, in the user's language).
int CompareListData(const TSmall &A, const TSmall &B, int Column, bool SortAscending, const QCollator &names);

// A collator for CompareListData: the locale's order, letter case ignored.
QCollator ListNameCollator(const QLocale &locale);

} // namespace talvo
