#pragma once
// The version list's rows as a table model: "Nom", "Taille", "Date",
// "Version". Each row owns its TSmall; the whole list is replaced at once
// after every listing.

#include "browse/list_rows.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <functional>
#include <optional>
#include <vector>

namespace talvo {

class TVersionListModel : public QAbstractTableModel {
public:
    enum TColumn : int { columnName = 0, columnSize = 1, columnDate = 2, columnVersion = 3 };
    static constexpr int kColumns = 4;
    // The row's picture index (TIconKeys), -1 without one.
    static constexpr int IconIndexRole = Qt::UserRole + 1;

    // The picture of an icon index, from the image list the view shows.
    using TIconSource = std::function<QIcon(int index)>;

    explicit TVersionListModel(QObject *parent = nullptr);

    void SetIconSource(TIconSource source) { iconSource_ = std::move(source); }

    // FreeListData and the refill in one model reset.
    void SetRows(std::vector<TListRow> rows);
    void Clear() { SetRows({}); }
    // Gives each row whose data `caption` names a caption that one; the
    // others keep theirs.
    void Recaption(const std::function<std::optional<QString>(const TSmall &)> &caption);
    // Null outside the list.
    const TSmall *SmallAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // One column's caption, as the window's translation sets it.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QString CellText(const TListRow &row, int column) const;

    std::vector<TListRow> rows_;
    QStringList captions_;
    TIconSource iconSource_;
};

} // namespace talvo
