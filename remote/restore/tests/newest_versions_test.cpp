// The newest-version choice of a folder walk.

#include "restore/newest_versions.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

TElSftpFileInfo File(const char *name)
{
    TElSftpFileInfo info;
    info.Name = name;
    return info;
}

std::vector<std::string> ChosenNames(const TNewestVersions &newest)
{
    std::vector<std::string> names;
    for (const auto &choice : newest.Chosen())
        names.push_back(choice.entry->Name);
    return names;
}

TEST(NewestVersionsTest, KeepsTheNewestOfEachFileInOrderOfFirstAppearance)
{
    const std::vector<TElSftpFileInfo> listing = {
        File("DATET1-rapport.doc.bkp"), File("DATET1-lettre.txt.bkp"), File("DATET3-rapport.doc.bkp"),
        File("DATET2-Rapport.DOC.bkp"), // another letter case: the same file, not newer than 3
        File("DATET4-RAPPORT.doc.zip"), // a later version under another suffix and case
        File("DATET0-lettre.txt.bkp"),  // earlier: does not replace
        File("DATET1-lettre.txt.fic"),  // the same date: does not replace either
    };
    const double dates[] = {1, 1, 3, 2, 4, 0, 1};
    TNewestVersions newest;
    for (std::size_t i = 0; i < listing.size(); ++i)
        newest.Offer(listing[i], dates[i]);
    EXPECT_EQ(ChosenNames(newest),
              (std::vector<std::string>{"DATET4-RAPPORT.doc.zip", "DATET1-lettre.txt.bkp"}));
    EXPECT_EQ(newest.Chosen()[0].date, 4);
}

TEST(NewestVersionsTest, ADeltaTwinCountsOnlyWhenADeltaVersionWasChosen)
{
    const TElSftpFileInfo base = File("DATET1-clients.db.bkp");
    const TElSftpFileInfo delta = File("DATET2-Clients.db.DELTA");
    TNewestVersions withDelta;
    withDelta.Offer(base, 1);
    withDelta.Offer(delta, 2);
    EXPECT_TRUE(withDelta.HasDeltaTwin(QStringLiteral("clients.db")));
    EXPECT_FALSE(withDelta.HasDeltaTwin(QStringLiteral("stock.dat")));

    TNewestVersions baseOnly;
    baseOnly.Offer(base, 1);
    EXPECT_FALSE(baseOnly.HasDeltaTwin(QStringLiteral("clients.db")));
}

TEST(NewestVersionsTest, NothingOfferedNothingChosen)
{
    EXPECT_TRUE(TNewestVersions().Chosen().empty());
}

} // namespace
} // namespace talvo
