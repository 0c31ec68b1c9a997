#pragma once
// A list of icons of one size that hands out copies of them: the
// notification area's pictures of the main window (0 disconnected,
// 1 connected).

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QSize>

#include <vector>

namespace talvo {

class TSxIconList : public QObject {
    Q_OBJECT
public:
    explicit TSxIconList(QSize size, QObject *parent = nullptr);

    // A picture of another size is scaled to the list's.
    void Add(const QPixmap &picture);
    int Count() const { return static_cast<int>(pictures_.size()); }
    QSize Size() const { return size_; }

    // A new icon of its own (the list keeps its picture); a null icon for
    // an index outside the list.
    QIcon GetIcon(int index) const;

private:
    QSize size_;
    std::vector<QPixmap> pictures_;
};

} // namespace talvo
