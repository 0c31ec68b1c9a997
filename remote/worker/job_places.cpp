#include "worker/job_places.h"

#include "config/config_helpers.h"

namespace talvo {
namespace {

QString AsFolder(QString path)
{
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    return path;
}

} // namespace

TJobPlaces JobPlacesFrom(TXMLConfigType &config, const TPlaceSources &sources)
{
    TJobPlaces places;
    places.Pin = config.Get_motdepassecryptage();
    places.TempFolder = AsFolder(GetTempFolder(config, sources.SystemTempFolder));
    // Not the settings' "TempDir": a folder others may write in, or, left
    // empty, the current folder.
    places.TempDir = AsFolder(sources.SystemTempFolder);
    places.ReferentsFolder = AsFolder(GetReferentsFolder(sources.ConfigFileName, sources.UserDataFolder));
    places.BesideProgramFolder = AsFolder(sources.BesideProgramFolder);
    places.Login = config.Get_login();
    places.Server = config.Get_server();
    return places;
}

} // namespace talvo
