/*
 * Table checks of the remote-path helpers. ReplacePathToken is tried with tokens at different
 * depths, in other case and under either separator. RemoteToDisplayPath turns the account root and
 * its special folders into names from the French or English message table. IsSharePath is run on
 * the share folder and folders that resemble it.
 */
#include "datamodule/remote_paths.h"

#include "catalogue/catalogue_tables.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

struct PathCase {
    const char *path;
    const char *token;
    const char *replacement;
    const char *expected;
};

TEST(ReplacePathToken, Table)
{
    // The rows pin these down: case is ignored, the token must be a whole component ("_shared"
    // stays), only the first match changes, and an empty or absent token returns the path as it
    // was. "votrecompte" changes only as the first component, while "_share" also changes deeper.
    // In "/a/_share/b\\_share\\c", only the occurrence between backslashes changes.
    const PathCase rows[] = {
        {"/votrecompte/_iphone/contacts/a", "_iphone/contacts", "iPhone/Contacts",
         "/votrecompte/iPhone/Contacts/a"},
        {"_share", "_share", "R", "R"},
        {"/a/_share", "_share", "R", "/a/R"},
        {"VotreCompte/x", "votrecompte", "", "/x"},
        {"/votrecompte/x", "votrecompte", "", "/x"},
        {"\\VOTRECOMPTE\\x", "votrecompte", "R", "R\\x"},
        {"/a/votrecompte/x", "votrecompte", "R", "/a/votrecompte/x"},
        {"/a/_Share/b/_share/c", "_share", "R", "/a/R/b/_share/c"},
        {"\\a\\_share\\b", "_share", "R", "\\a\\R\\b"},
        {"/a/_share/b\\_share\\c", "_share", "R", "/a/_share/b\\R\\c"},
        {"/a/_shared/b", "_share", "R", "/a/_shared/b"},
        {"_shared/b", "_share", "R", "_shared/b"},
        {"/a", "", "R", "/a"},
        {"/a", "_share", "R", "/a"},
    };
    for (const PathCase &row : rows) {
        EXPECT_EQ(ReplacePathToken(QString::fromUtf8(row.path), QString::fromUtf8(row.token),
                                   QString::fromUtf8(row.replacement)),
                  QString::fromUtf8(row.expected))
            << row.path << " / " << row.token;
    }
}

TEST(RemoteToDisplayPath, Table)
{
    const MessageTexts french = CopyMessages(MainTable(), Language::Francais);
    struct Row {
        const char *path;
        bool dropRoot;
        const char *expected;
    };
    // dropRoot true removes "/votrecompte"; false keeps it and translates only what follows. Only
    // the listed special names change, so "Travail", and "photos" under "_iphone", pass through.
    const Row rows[] = {
        {"/votrecompte/_share/Docs", true, "/Disque dur en ligne/Docs"},
        {"/votrecompte/_share/Docs", false, "/votrecompte/Disque dur en ligne/Docs"},
        {"/votrecompte/_iphone/contacts/x", true, "/iPhone/Contacts/x"},
        {"/votrecompte/_iphone/photos", true, "/iPhone/photos"},
        {"/votrecompte/_mac", true, "/Mac"},
        {"/votrecompte/0spec__documents__box/a", true, "/Mes Documents/a"},
        {"/votrecompte/0spec__musiques__box/a", true, "/Mes Musiques/a"},
        {"/votrecompte/0spec__photos__box/a", true, "/Mes Photos/a"},
        {"/votrecompte/0spec__videos__box/a", true, "/Mes Vidéos/a"},
        {"/votrecompte/Travail/a", true, "/Travail/a"},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(RemoteToDisplayPath(QString::fromUtf8(row.path), row.dropRoot, french),
                  QString::fromUtf8(row.expected))
            << row.path;
    }
    const MessageTexts english = CopyMessages(MainTable(), Language::Anglais);
    EXPECT_EQ(RemoteToDisplayPath(QStringLiteral("/votrecompte/_share"), true, english),
              QStringLiteral("/My Share"));
}

TEST(IsSharePath, Table)
{
    struct Row {
        const char *path;
        bool expected;
    };
    // True when "_share", in any case, is the second component under any first one
    // ("/abcdefg/_share" too), with either separator or a doubled leading slash. False for
    // "_shared", for "_share" at the first level and for "_share" deeper down.
    const Row rows[] = {
        {"/votrecompte/_share", true},
        {"/votrecompte/_share/a", true},
        {"\\votrecompte\\_share\\x", true},
        {"//votrecompte/_SHARE/x", true},
        {"/votrecompte/_shared", false},
        {"/_share/x", false},
        {"/a/_share", false},
        {"/votrecompte/docs/_share", false},
        {"/abcdefg/_share", true},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(IsSharePath(QString::fromUtf8(row.path)), row.expected) << row.path;
    }
}

} // namespace
} // namespace talvo
