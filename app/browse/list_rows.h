#pragma once
// The rows of the version list for one listing: the parent row, one row per
// sub-folder and one row per dated version of every file.

#include "browse/icon_keys.h"
#include "browse/small_data.h"
#include "catalogue/global_messages.h"
#include "jobs/date_filter.h"
#include "versions/remote_files.h"

#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

namespace talvo {

struct TListRow {
    QString Caption;     // "Nom"
    QString SizeText;    // "Taille"
    QString DateText;    // "Date"
    QString VersionText; // "Version"
    int Icon = -1;       // TIconKeys index; -1: no picture
    TSmall Data;
};

// How the version rows are chosen and written.
struct TVersionRowOptions {
    TDateFilter Filter;      // in local time
    double BiasQuarters = 0; // UTC = local + bias
    QLocale Locale;
};

TListRow ParentRow(const MessageTexts &texts);

// A sub-folder the list and tree show: not ".", ".." nor "_log".
bool IsListedFolder(const TElSftpFileInfo &entry);

// shownPath is the path box's text, "/" at the account root.
TListRow FolderRow(const TElSftpFileInfo &entry, const QString &shownPath, const MessageTexts &texts,
                   const QLocale &locale);

// The caption of a parent or folder row whose data is `row`; none for a
// version row, whose caption is its file's name in every language.
std::optional<QString> RowCaption(const TSmall &row, const QString &shownPath, const MessageTexts &texts);

// One row per version of every file of the listing, oldest first within a
// file. A version's number counts the versions the filter hides.
std::vector<TListRow> VersionRows(const TRemoteListing &entries, const QString &currentDir,
                                  const TVersionRowOptions &options, TIconKeys &icons);

} // namespace talvo
