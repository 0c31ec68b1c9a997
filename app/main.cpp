// Program entry: the data module first, then the main window; the message
// loop runs until the program is told to end.
#include "shell/explorer_start.h"
#include "translation/dialog_captions.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

bool AskImport(const QString &question)
{
    auto box = talvo::MakeMessageBox(nullptr, talvo::TMessageKind::Confirm, question,
                                     QMessageBox::Yes | QMessageBox::No, talvo::Language::Francais);
    return box->exec() == QMessageBox::Yes;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QTemporaryDir privateTemp; // mode 0700, removed at exit
    if (!privateTemp.isValid())
        return 1;
    const std::optional<talvo::TExplorerProgram> program = talvo::StartExplorer(
        {QCoreApplication::applicationDirPath(), privateTemp.path(), QCoreApplication::arguments(), AskImport});
    if (!program)
        return 0;
    // exit, not quit: quit first asks every window to close, and the main
    // window's close only hides it, so quit would never end the program.
    QObject::connect(
        program->window.get(), &talvo::TFormSFTP::ProgramEnds, &application, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    return QApplication::exec();
}
