/*
 * Holds the version list's rows and serves them to Qt views as a flat table of four columns. Each
 * cell's display text comes from strings stored in its row, and the name column also gets a
 * picture through an icon callback set from outside. SetRows swaps the whole row vector inside one
 * model reset. Recaption rewrites name captions in place and reports a change confined to that
 * column. Header captions are kept in a list that setHeaderData rewrites.
 */
#include "browse/version_list_model.h"

namespace talvo {

TVersionListModel::TVersionListModel(QObject *parent)
    : QAbstractTableModel(parent), captions_{QStringLiteral("Nom"), QStringLiteral("Taille"),
                                             QStringLiteral("Date"), QStringLiteral("Version")}
{
}

void TVersionListModel::SetRows(std::vector<TListRow> rows)
{
    // The reset brackets the swap so attached views and proxies drop their indexes into the old
    // rows before those rows are replaced.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void TVersionListModel::Recaption(const std::function<std::optional<QString>(const TSmall &)> &caption)
{
    // A row for which `caption` returns no value keeps its current caption.
    for (TListRow &row : rows_)
        if (const std::optional<QString> text = caption(row.Data))
            row.Caption = *text;
    // On an empty list there is no first row to index, so nothing is emitted; otherwise one range
    // covers every row, limited to the name column and the display role.
    if (!rows_.empty())
        emit dataChanged(index(0, columnName), index(rowCount() - 1, columnName), {Qt::DisplayRole});
}

const TSmall *TVersionListModel::SmallAt(int row) const
{
    // The negative check comes before the unsigned cast, so -1 cannot wrap into a huge index; with
    // 5 rows, row 5 also gives null.
    if (row < 0 || std::size_t(row) >= rows_.size())
        return nullptr;
    return &rows_[std::size_t(row)].Data;
}

int TVersionListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent has no children, which keeps the model flat rather than a tree.
    return parent.isValid() ? 0 : int(rows_.size());
}

int TVersionListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant TVersionListModel::data(const QModelIndex &index, int role) const
{
    // checkIndex rejects invalid indexes, indexes from other models and child indexes, so the row
    // lookup below stays within rows_.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TListRow &row = rows_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return CellText(row, index.column());
    case Qt::DecorationRole:
        // Only the name column shows a picture; a row whose Icon is -1, or a model with no icon
        // source set, shows none.
        if (index.column() != columnName || row.Icon < 0 || !iconSource_)
            return {};
        return iconSource_(row.Icon);
    // The raw icon index is returned for every column, -1 included.
    case IconIndexRole:
        return row.Icon;
    default:
        return {};
    }
}

QString TVersionListModel::CellText(const TListRow &row, int column) const
{
    switch (column) {
    case columnName:
        return row.Caption;
    case columnSize:
        return row.SizeText;
    case columnDate:
        return row.DateText;
    // Besides columnVersion, any column past the date falls here and shows the version text.
    default:
        return row.VersionText;
    }
}

QVariant TVersionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display captions are given; every other header request gets an empty value.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return {};
    return captions_[section];
}

bool TVersionListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0 ||
        section >= kColumns)
        return false;
    // EditRole and DisplayRole both store into the same caption, and the signal makes the header
    // repaint that section.
    captions_[section] = value.toString();
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

Qt::ItemFlags TVersionListModel::flags(const QModelIndex &index) const
{
    // Selectable, never editable: the list's labels cannot be renamed.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace talvo
