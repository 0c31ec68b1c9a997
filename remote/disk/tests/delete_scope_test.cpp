// The delete command's checks on the shown folder and the selection.

#include "disk/delete_scope.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

// A shown path and whether deletion is allowed under it.
struct TScopeCase {
    const char *shown;
    bool allowed;
};

const TScopeCase kScopes[] = {
    {"/Disque dur en ligne", true},
    {"/Disque dur en ligne/docs", true},
    {"/Disque dur en ligne/docs/2024", true},
    {"/", false},
    {"/Travail", false},
    {"/Disque dur en ligne 2", false}, // longer: the "/" must follow
    {"/Disque dur en lignes/x", false},
    {"Disque dur en ligne/x", false},         // the leading "/" belongs to the prefix
    {"/Travail/Disque dur en ligne/x", true}, // anywhere in the path: the job checks again
    {"/disque dur en ligne/x", false},        // letter case counts
    {"", false},
};

class DeleteScopes : public testing::TestWithParam<TScopeCase> {};

TEST_P(DeleteScopes, NeedTheOnlineDiskInTheShownPath)
{
    // The second argument is the online disk's display name.
    EXPECT_EQ(MayDeleteIn(QString::fromUtf8(GetParam().shown), QStringLiteral("Disque dur en ligne")),
              GetParam().allowed)
        << GetParam().shown;
}

INSTANTIATE_TEST_SUITE_P(Table, DeleteScopes, testing::ValuesIn(kScopes));

// Names in order, for comparing selections.
std::vector<std::string> Names(const std::vector<TElSftpFileInfo> &entries)
{
    std::vector<std::string> names;
    for (const TElSftpFileInfo &entry : entries)
        names.push_back(entry.Name);
    return names;
}

TEST(DeleteSelection, LeavesOutTheOnlineDiskAndKeepsTheRestInOrder)
{
    const TDeleteSelection selection =
        SelectForDelete({{"b.fic", {}, {}}, {"_share", {}, {}}, {"a", {}, {}}});
    EXPECT_TRUE(selection.ShareLeftOut);
    // Only the exact "_share" is taken out, and the flag records that it was.
    EXPECT_EQ(Names(selection.Entries), (std::vector<std::string>{"b.fic", "a"}));
}

TEST(DeleteSelection, OnlyTheExactNameIsTheOnlineDisk)
{
    // The match is exact and case-sensitive, so neither name is left out.
    const TDeleteSelection selection = SelectForDelete({{"_SHARE", {}, {}}, {"_share2", {}, {}}});
    EXPECT_FALSE(selection.ShareLeftOut);
    EXPECT_EQ(Names(selection.Entries), (std::vector<std::string>{"_SHARE", "_share2"}));
}

TEST(DeleteSelection, OfTheOnlineDiskAloneIsEmpty)
{
    // Taking out the only entry leaves an empty selection, with the flag set.
    const TDeleteSelection selection = SelectForDelete({{"_share", {}, {}}});
    EXPECT_TRUE(selection.ShareLeftOut);
    EXPECT_TRUE(selection.Entries.empty());
}

} // namespace
} // namespace talvo
