/*
 * Builds listing entries shaped as the server returns them and a MessageTexts with recognisable
 * captions, for the browsing tests to feed into row and view code.
 */
#include "listing_fixture.h"

namespace talvo::browse_tests {

TElSftpFileInfo Folder(const std::string &name, std::int64_t modified)
{
    TElSftpFileInfo entry;
    entry.Name = name;
    entry.Attributes.Directory = true;
    entry.Attributes.ModificationTime = modified;
    return entry;
}

// The date lives only in the name: DATET, the date in hex, a dash, the plain name and .bkp. Every
// version gets kFolderTime as its modification time, so a row showing kDay1 proves the date was
// read from the name.
TElSftpFileInfo Version(const std::string &plainName, double date, std::uint64_t size)
{
    TElSftpFileInfo entry;
    entry.Name = "DATET" + DateToHex(date).toStdString() + "-" + plainName + ".bkp";
    entry.Attributes.Size = size;
    entry.Attributes.ModificationTime = kFolderTime;
    return entry;
}

MessageTexts Texts()
{
    MessageTexts texts;
    texts.strsDossierParent = QStringLiteral("[Dossier parent]");
    texts.strsPartage = QStringLiteral("Disque en ligne");
    texts.strsMyBackup = QStringLiteral("Ma sauvegarde");
    texts.strsMesDoc = QStringLiteral("Mes documents");
    texts.strsMesMusiques = QStringLiteral("Ma musique");
    texts.strsMesPhotos = QStringLiteral("Mes photos");
    texts.strsMesVideos = QStringLiteral("Mes vidéos");
    texts.strsJournalFinExecution = QStringLiteral("Fin d'execution de la tâche");
    return texts;
}

} // namespace talvo::browse_tests
