#include "widgets/widget_picture.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

namespace talvo {

bool SaveWidgetPicture(QWidget &widget, const QString &path)
{
    widget.show();
    QApplication::processEvents();
    return widget.grab().save(path);
}

} // namespace talvo
