#pragma once
// Draws the items of a list as the standard delegate does, but gives every
// item one size, the cell of the view's grid, whatever its text or picture.
// A view of uniform item sizes takes that size from a single item; this way
// no name, however long, and no missing picture sets it for all the others.

#include <QStyledItemDelegate>

namespace talvo {

class TFixedCellDelegate : public QStyledItemDelegate {
public:
    void SetCell(QSize cell) { cell_ = cell; }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return cell_; }

private:
    QSize cell_;
};

} // namespace talvo
