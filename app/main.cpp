// Program entry: the data module first, then the main window; the message
// loop runs until the program is told to end.
#include "shell/datas_services.h"
#include "shell/form_sftp.h"
#include "shell/protection_question.h"
#include "translation/dialog_captions.h"
#include "translation/qt_texts.h"

#include "datamodule/datas.h"

#include <QApplication>
#include <QSystemTrayIcon>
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
    const QString programFolder = QCoreApplication::applicationDirPath();
    talvo::DataModuleEnvironment dataEnvironment = talvo::SystemDataModuleEnvironment(programFolder, AskImport);
    const talvo::TProgramFolders folders{dataEnvironment.besideProgramFolder, dataEnvironment.userDataFolder,
                                         privateTemp.path()};
    talvo::TDatas datas(std::move(dataEnvironment));
    // Without a notification area the window has nowhere to hide: the
    // protection password is asked before the window exists (a wrong one
    // ends the program), and the window then shows. With one, the window
    // starts hidden and every way back to it asks (ShowHiddenWindow).
    const talvo::IXMLConfigType &settings = datas.XMLConfig();
    const auto language = talvo::LanguageFromCode(settings->Get_langue()).value_or(talvo::Language::Francais);
    // The protection question may come before the window: its buttons too.
    talvo::FollowQtTexts(language);
    if (!QSystemTrayIcon::isSystemTrayAvailable() &&
        !talvo::ProtectionPassed(*settings, [language] { return talvo::AskProtectionPassword(language); }))
        return 0;
    talvo::TFormSFTP window(talvo::DatasEnvironment(datas, folders), QCoreApplication::arguments());
    // exit, not quit: quit first asks every window to close, and the main
    // window's close only hides it, so quit would never end the program.
    QObject::connect(
        &window, &talvo::TFormSFTP::ProgramEnds, &application, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    window.show();
    return QApplication::exec();
}
