// Block-mode tasks: the task of a path, delta names, referents and base files.

#include "restore/block_mode.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(BlockModeTest, TaskNameIsTheSecondComponentEndingInTheLowerCaseMarker)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/votrecompte/serveur[b]/d/", "serveur[b]"},
        {"/votrecompte/serveur[b]/", "serveur[b]"},
        {"/votrecompte/serveur[b]", ""},    // ends right after the task folder
        {"/votrecompte/Serveur[B]/d/", ""}, // the marker in capitals is not one
        {"/votrecompte/[b]/d/", ""},        // the marker alone is not longer than the marker
        {"/votrecompte/x[b]/", "x[b]"},
        {"/votrecompte/Documents/c/", ""},
        {"/votrecompte/", ""},
        {"", ""},
    };
    for (const auto &[path, task] : cases)
        EXPECT_EQ(BlockModeTaskName(QString::fromUtf8(path)), QString::fromUtf8(task)) << path;
}

TEST(BlockModeTest, TaskNameReadsEachStepUpTo500Characters)
{
    const QString longTask = QString(497, u'x') + QStringLiteral("[b]");
    EXPECT_EQ(BlockModeTaskName(QStringLiteral("/v/") + longTask + u'/'), QString());
    const QString fitting = QString(480, u'x') + QStringLiteral("[b]");
    EXPECT_EQ(BlockModeTaskName(QStringLiteral("/v/") + fitting + u'/'), fitting);
}

TEST(BlockModeTest, DeltaNames)
{
    EXPECT_TRUE(IsDeltaName(QStringLiteral("clients.db.delta")));
    EXPECT_TRUE(IsDeltaName(QStringLiteral("clients.db.DELTA")));
    EXPECT_FALSE(IsDeltaName(QStringLiteral("clients.db")));
    EXPECT_FALSE(IsDeltaName(QStringLiteral("delta")));
    EXPECT_EQ(DeltaOutputName(QStringLiteral("clients.db.delta")), QStringLiteral("clients.db"));
}

TEST(BlockModeTest, ReferentLiesBelowTheReferentsFolderUnderTheTaskAndSubFolders)
{
    EXPECT_EQ(ReferentPath(QStringLiteral("/ref"),
                           QStringLiteral("/votrecompte/serveur[b]/d/base de données/"),
                           QStringLiteral("clients.db.delta")),
              QStringLiteral("/ref/serveur[b]/d/base de données/clients.db"));
    // A hostile remote folder or name never leads out of the referents folder.
    EXPECT_EQ(ReferentPath(QStringLiteral("/ref"), QStringLiteral("/votrecompte/t[b]/..\\..\\x/"),
                           QStringLiteral("a.delta")),
              std::nullopt);
    EXPECT_EQ(ReferentPath(QStringLiteral("/ref"), QStringLiteral("/votrecompte/t[b]/"),
                           QStringLiteral("...delta")),
              std::nullopt);
}

TElSftpFileInfo File(const char *name, bool directory = false)
{
    TElSftpFileInfo info;
    info.Name = name;
    info.Attributes.Directory = directory;
    return info;
}

TEST(BlockModeTest, BaseFileIsTheFirstFileNamedExactlyLikeTheRebuiltFile)
{
    const std::vector<TElSftpFileInfo> listing = {
        File("clients.db", true),                  // a folder never counts
        File("DATET40E64CA2AAAAAAAB-clients.bkp"), // a shorter prefix of the name is another file
        File("DATET40E65082AAAAAAAB-clients.db.delta"),
        File("DATET40E64CA2AAAAAAAB-Clients.DB.bkp"), // would not be found again as the referent
        File("DATET40E64CA2AAAAAAAC-clients.db.bkp"),
        File("DATET40E64CA2AAAAAAAD-clients.db.zip"),
    };
    const TElSftpFileInfo *base = FindBaseFile(listing, QStringLiteral("clients.db.delta"));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->Name, "DATET40E64CA2AAAAAAAC-clients.db.bkp");
    EXPECT_EQ(FindBaseFile(listing, QStringLiteral("stock.dat.delta")), nullptr);
}

} // namespace
} // namespace talvo
