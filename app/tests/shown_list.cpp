/*
 * Reads back, for tests, what a TFormSFTP window displays: each row's first-column text from the
 * model of its list's current view, and the text of one named line edit.
 */
#include "shown_list.h"

#include "browse/version_list_view.h"
#include "shell/form_sftp.h"

#include <QAbstractItemView>
#include <QLineEdit>

namespace talvo::testing_support {

QStringList ShownNames(TFormSFTP &window)
{
    const QAbstractItemModel &model = *window.List().CurrentView()->model();
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, 0).data().toString();
    return names;
}

QString PathBox(TFormSFTP &window)
{
    return window.findChild<QLineEdit *>(QStringLiteral("spSkinEdit1"))->text();
}

} // namespace talvo::testing_support
