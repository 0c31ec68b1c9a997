#include "shell/explorer_start.h"

#include "shell/datas_services.h"
#include "shell/protection_question.h"
#include "translation/qt_texts.h"

#include <QSystemTrayIcon>

namespace talvo {

std::optional<TExplorerProgram> StartExplorer(const TExplorerStart &start)
{
    DataModuleEnvironment dataEnvironment = SystemDataModuleEnvironment(start.programFolder, start.askImport);
    const TProgramFolders folders{dataEnvironment.besideProgramFolder, dataEnvironment.userDataFolder,
                                  start.privateTemp};
    TExplorerProgram program;
    program.datas = std::make_unique<TDatas>(std::move(dataEnvironment));
    // Without a notification area the window has nowhere to hide: the
    // protection password is asked before the window exists (a wrong one
    // ends the program), and the window then shows. With one, the window
    // starts hidden and every way back to it asks (ShowHiddenWindow).
    const IXMLConfigType &settings = program.datas->XMLConfig();
    const Language language = LanguageFromCode(settings->Get_langue()).value_or(Language::Francais);
    // The protection question may come before the window: its buttons too.
    FollowQtTexts(language);
    if (!QSystemTrayIcon::isSystemTrayAvailable() &&
        !ProtectionPassed(*settings, [language] { return AskProtectionPassword(language); }))
        return std::nullopt;
    program.window = std::make_unique<TFormSFTP>(DatasEnvironment(*program.datas, folders), start.arguments);
    program.window->show();
    return program;
}

} // namespace talvo
