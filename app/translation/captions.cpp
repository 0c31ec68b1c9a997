/*
 * Builds the main window's caption from the program's name and version; with the empty suffix, "%1
 * %2 %3" gives the name, a blank, the version and one trailing blank.
 */
#include "translation/captions.h"

#include "catalogue/catalogue_format.h"
#include "edition/edition_names.h"

#include <QAction>
#include <QWidget>

namespace talvo {

QString CaptionSuffix()
{
    return {};
}

QString MainWindowCaption()
{
    return QStringLiteral("%1 %2 %3").arg(QLatin1String(ExplorerName), QLatin1String(kExplorerVersion),
                                          CaptionSuffix());
}

void UpdateCaptions(QWidget &mainWindow)
{
    if (auto *usb = mainWindow.findChild<QAction *>(QStringLiteral("versUSB")))
        usb->setText(FormatCatalogueText(usb->text(), {QString::fromLatin1(ExplorerName)}));
}

} // namespace talvo
