#pragma once
// What the main window shows, as its tests read it: the names in the list
// and the path box.

#include <QString>
#include <QStringList>

namespace talvo {
class TFormSFTP;
}

namespace talvo::testing_support {

// The first column of the shown list, top to bottom.
QStringList ShownNames(TFormSFTP &window);

QString PathBox(TFormSFTP &window);

} // namespace talvo::testing_support
