// Saves a picture of each job dialog in French and in English into the
// folder given as argument; scripts/screenshots.sh runs it on a virtual display.
// The progress window is drawn during a real restore (app/tests/restore_pictures.cpp).
#include "dialogs/conf_suppr_form.h"
#include "dialogs/erreur_pin_dlg.h"
#include "dialogs/filter_dates_form.h"
#include "dialogs/new_pin_form.h"

#include "catalogue/global_messages.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTextStream>

#include <utility>

using namespace talvo;

namespace {

// Shows the dialog and lets pending events run so that it is laid out and painted before grab().
// It then writes name.png into the folder, prints the path on stdout and hides the dialog. Any
// failed write stops the program through qFatal.
void Save(QWidget &dialog, const QDir &folder, const QString &name)
{
    dialog.show();
    QApplication::processEvents();
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (!dialog.grab().save(path))
        qFatal("cannot write %s", qPrintable(path));
    QTextStream(stdout) << path << '\n';
    dialog.hide();
}

void SaveAll(const QDir &folder, Language language, const QString &suffix)
{
    // The global strings are switched first, then each dialog's own captions through Retranslate
    // or SetMessageLanguage.
    UpdateStrings(language);

    TFormConfSupprSFTP overwrite;
    overwrite.Retranslate(language);
    overwrite.SetTarget(QStringLiteral("/home/user/Restauration/Documents/rapport annuel 2025.pdf"));
    Save(overwrite, folder, QStringLiteral("overwrite-question-") + suffix);

    TErreurPINDlg pinError;
    pinError.SetMessageLanguage(language);
    Save(pinError, folder, QStringLiteral("wrong-pin-dialog-") + suffix);

    TNewPinForm newPin;
    newPin.Retranslate(language);
    newPin.Ask(Messages()->strsBadPasswordCryp);
    Save(newPin, folder, QStringLiteral("new-pin-prompt-") + suffix);

    TFFiltreDates filter;
    filter.Retranslate(language);
    filter.SetItemIndex(4);
    Save(filter, folder, QStringLiteral("filter-dates-") + suffix);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // A missing or extra argument exits with code 2 before any dialog is drawn.
    if (argc != 2) {
        QTextStream(stderr) << "usage: dialog_pictures <folder>\n";
        return 2;
    }
    // The folder argument is decoded in the local 8-bit encoding.
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    SaveAll(folder, Language::Francais, QStringLiteral("fr"));
    SaveAll(folder, Language::Anglais, QStringLiteral("en"));
    return 0;
}
