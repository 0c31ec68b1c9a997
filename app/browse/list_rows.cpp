/*
 * Builds the rows of the file list: the parent row, one row per listed remote folder, and one row
 * per version of each remote file. Each row carries its shown caption, size and date text, an icon
 * index and a TSmall record of the entry. File rows come from TTalvoVersionning, which groups the
 * listing's entries into files and their copies.
 */
#include "browse/list_rows.h"

#include "browse/display_text.h"
#include "browse/folder_naming.h"
#include "dates/time_zone.h"
#include "versions/versionning.h"

namespace talvo {

namespace {

// The Mac folder's own bookkeeping file, never a version of the user's.
bool IsHiddenMacFile(const QString &fileName, const QString &currentDir)
{
    // Exact, case-sensitive match of both the shown path and the name.
    return currentDir == QLatin1String("/votrecompte/_mac") && fileName == QLatin1String("id.txt");
}

TListRow VersionRow(const TFichierDistant &file, const TFichierDistantCopie &copy, TDateTime localDate,
                    std::size_t number, const TVersionRowOptions &options, TIconKeys &icons)
{
    TListRow row;
    row.Caption = VisibleName(file.Name);
    row.SizeText = SizeInKo(copy.Size);
    row.DateText = DateTimeText(localDate, options.Locale);
    row.VersionText = QString::number(number);
    row.Icon = icons.GetIconIndex(ExtensionKey(file.Name));
    // The shown date is local, but the record keeps the copy's own date.
    row.Data = TSmall{file.Name, copy.Date, copy.Size, *copy.Entry, smallPlain};
    return row;
}

} // namespace

TListRow ParentRow(const MessageTexts &texts)
{
    TListRow row;
    row.Caption = texts.strsDossierParent;
    row.Icon = iconDossierUp;
    row.Data.Kind = smallParentRow;
    return row;
}

bool IsListedFolder(const TElSftpFileInfo &entry)
{
    // Also drops non-directories and any folder named "_log".
    return entry.Attributes.Directory && entry.Name != "." && entry.Name != ".." && entry.Name != "_log";
}

TListRow FolderRow(const TElSftpFileInfo &entry, const QString &shownPath, const MessageTexts &texts,
                   const QLocale &locale)
{
    const QString name = RemoteNameText(entry.Name);
    const TFolderLook look = FolderRowLook(shownPath, name, texts);
    const TDateTime modified = UnixTimeToDateTime(entry.Attributes.ModificationTime);
    TListRow row;
    row.Caption = VisibleName(look.Caption);
    row.DateText = DateTimeText(modified, locale);
    row.Icon = look.Icon;
    // Size -1 and an empty SizeText set folder rows apart from file rows.
    row.Data = TSmall{name, modified, -1, entry, smallPlain};
    return row;
}

// Gives an existing row its caption again, as after a change of language. nullopt for a file row,
// whose caption does not depend on the texts.
std::optional<QString> RowCaption(const TSmall &row, const QString &shownPath, const MessageTexts &texts)
{
    if (row.IsParentRow())
        return texts.strsDossierParent;
    if (row.IsFolder())
        return VisibleName(FolderRowLook(shownPath, row.Name, texts).Caption);
    return std::nullopt;
}

std::vector<TListRow> VersionRows(const TRemoteListing &entries, const QString &currentDir,
                                  const TVersionRowOptions &options, TIconKeys &icons)
{
    TTalvoVersionning versions;
    versions.SetList(&entries);
    versions.Build();
    std::vector<TListRow> rows;
    for (const TFichierDistant &file : versions.Files.Files) {
        if (IsHiddenMacFile(file.Name, currentDir))
            continue;
        // Versions are numbered from 1 in the order of file.Copies, counting copies the filter
        // hides. With copy 2 filtered out, the rows shown read 1 and 3.
        for (std::size_t i = 0; i < file.Copies.size(); ++i) {
            const TFichierDistantCopie &copy = file.Copies[i];
            // The filter sees the local date, the same one the row shows.
            const TDateTime localDate = UtcToLocal(copy.Date, options.BiasQuarters);
            if (!options.Filter.Keeps(localDate))
                continue;
            rows.push_back(VersionRow(file, copy, localDate, i + 1, options, icons));
        }
    }
    return rows;
}

} // namespace talvo
