/*
 * Keeps pictures at one size and builds each icon from a copy of a stored picture; an index
 * outside the list gives a null icon.
 */
#include "shell/icon_list.h"

namespace talvo {

TSxIconList::TSxIconList(QSize size, QObject *parent) : QObject(parent), size_(size) {}

void TSxIconList::Add(const QPixmap &picture)
{
    // A picture of the right size is kept as it is; any other is stretched without keeping its
    // aspect ratio.
    if (picture.size() == size_)
        pictures_.push_back(picture);
    else
        pictures_.push_back(picture.scaled(size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QIcon TSxIconList::GetIcon(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return QIcon(pictures_[static_cast<std::size_t>(index)].copy());
}

} // namespace talvo
