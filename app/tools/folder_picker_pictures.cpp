// Saves a picture of the restore's folder picker as "Récupérer" opens it,
// in the language asked, over a folder of dated sample sub-folders. The
// caption is drawn by the window manager, which it needs.
// scripts/screenshots.sh runs it on a virtual display with one:
//
//   talvo-folder-picker-pictures PICTURE_FOLDER FRA|ENG|ITA|ESP|DEU|NLD
#include "folder_dates.h"
#include "shell/folder_dialog.h"
#include "shell/folder_picker.h"
#include "translation/picture_run.h"
#include "widgets/widget_picture.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTreeView>

using namespace talvo;
using namespace talvo::testing_support;

namespace {

// Bounds only: the wait ends when the folder is listed.
constexpr int kListingWaitMs = 10000;
// Long enough for a framed window to be drawn.
constexpr int kDrawnMs = 500;

void Fail(const QString &why)
{
    qFatal("talvo-folder-picker-pictures: %s", qPrintable(why));
}

void MakeFolder(const QDir &parent, const QString &name, const QDateTime &modified)
{
    if (!parent.mkpath(name) || !SetModified(parent.filePath(name), modified))
        Fail(QStringLiteral("cannot make ") + parent.filePath(name));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const std::optional<TPictureRun> run =
        PictureRunFrom(QApplication::arguments(), "talvo-folder-picker-pictures");
    if (!run)
        return 2;
    // A short path: the "Look in" box shows it whole.
    const QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/talvo-XXXXXX"));
    const QDir home(scratch.path());
    int day = 20;
    for (const char *name : {"Documents", "Photos 2024", "Restauration", "Travail"})
        MakeFolder(home, QLatin1String(name), QDateTime(QDate(2024, 12, ++day), QTime(22, 58, 58)));

    QWidget owner;
    const std::unique_ptr<QFileDialog> picker =
        MakeFolderDialog(owner, FolderPickerTitle(run->language), home.path());
    if (!ShowFramed(*picker))
        Fail(QStringLiteral("no window manager framed the picker"));
    const QTreeView &details = *picker->findChild<QTreeView *>();
    if (!QTest::qWaitFor([&] { return details.model()->rowCount(details.rootIndex()) == 4; }, kListingWaitMs))
        Fail(QStringLiteral("the sample folders were not listed"));
    QTest::qWait(kDrawnMs);
    const QString path = run->folder + QStringLiteral("folder-picker") + run->suffix;
    if (!SaveFramedPicture(*picker, path))
        Fail(QStringLiteral("cannot write ") + path);
    QTextStream(stdout) << path << '\n';
    return 0;
}
