// Where a drop may upload: the target built from the shown path and the row
// under the drop, and the check of that target.

#include "disk/upload_target.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

struct TTargetCase {
    const char *path;
    bool allowed;
};

const TTargetCase kTargets[] = {
    {"/_share", true},  // the online disk, dropped on its row at the root
    {"/_share/", true}, // shown as the online disk itself
    {"/_share/docs/", true},
    {"/Travail/_share", true}, // "_share" anywhere
    {"/x_shared/y", true},     // also inside a longer name
    {"/", false},              // the root with no row
    {"", false},
    {"/Travail", false},     // a task folder dropped on at the root
    {"/Travail/", false},    // shown as the task folder itself
    {"/Travail/sous", true}, // a second folder not beginning with "_"
    {"/Travail/sous/", true},
    {"/_backup/", false},
    {"/_backup/x", true}, // "x" does not begin with "_"
    {"/a/_mac", false},   // a reserved second folder
    {"/a/_mac/b", false}, // one level below it
    {"/a/_mac/b/", true}, // two levels below it
    {"/a/_mac/b/c", true},
};

class UploadTargets : public testing::TestWithParam<TTargetCase> {};

TEST_P(UploadTargets, FollowTheDropRule)
{
    EXPECT_EQ(IsUploadTarget(QString::fromUtf8(GetParam().path)), GetParam().allowed) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(Table, UploadTargets, testing::ValuesIn(kTargets));

const TDisplayNames kNames{
    {QStringLiteral("Disque dur en ligne"), QStringLiteral("_share")},
    {QStringLiteral("Mes Documents"), QStringLiteral("0spec__documents__box")},
    {QStringLiteral("Mes Musiques"), QStringLiteral("0spec__musiques__box")},
    {QStringLiteral("Mes Photos"), QStringLiteral("0spec__photos__box")},
    {QStringLiteral("Mes Vidéos"), QStringLiteral("0spec__videos__box")},
};

struct TDropTargetCase {
    const char *shown;
    const char *row;
    const char *target;
};

const TDropTargetCase kDropTargets[] = {
    {"/", "", "/"},
    {"/", "_share", "/_share"}, // the row's entry carries the remote name
    {"/", "Travail", "/Travail"},
    {"/Disque dur en ligne", "", "/_share/"},
    {"/Disque dur en ligne", "docs", "/_share/docs"},
    {"/Disque dur en ligne/Mes Photos", "", "/_share/0spec__photos__box/"},
    // Only the first occurrence of each display name goes back.
    {"/Disque dur en ligne/Disque dur en ligne", "", "/_share/Disque dur en ligne/"},
    {"/Mes Documents/Mes Musiques/Mes Vidéos", "",
     "/0spec__documents__box/0spec__musiques__box/0spec__videos__box/"},
    // A name that merely contains a display name is changed too, as the path box shows it.
    {"/Travail/Mes Photos 2019", "", "/Travail/0spec__photos__box 2019/"},
};

class DropTargets : public testing::TestWithParam<TDropTargetCase> {};

TEST_P(DropTargets, TurnDisplayNamesBackIntoRemoteNames)
{
    const TDropTargetCase &c = GetParam();
    EXPECT_EQ(DropTargetBelowRoot(QString::fromUtf8(c.shown), QString::fromUtf8(c.row), kNames),
              QString::fromUtf8(c.target));
}

INSTANTIATE_TEST_SUITE_P(Table, DropTargets, testing::ValuesIn(kDropTargets));

// A language without a text for a display name must not scatter the remote
// name between every character of the path.
TEST(DropTargetNames, AnEmptyDisplayNameChangesNothing)
{
    const TDisplayNames names{{QString(), QStringLiteral("_share")},
                              {QStringLiteral("Docs"), QStringLiteral("d")}};
    EXPECT_EQ(DropTargetBelowRoot(QStringLiteral("/Docs"), QStringLiteral("x"), names),
              QStringLiteral("/d/x"));
}

} // namespace
} // namespace talvo
