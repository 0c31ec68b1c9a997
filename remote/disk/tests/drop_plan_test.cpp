// What a drop on the list leads to: the refused target, the files left out
// (links, special files, deltas of a block-mode task) and the job's target.

#include "disk/drop_plan.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <sys/stat.h>

namespace talvo {
namespace {

namespace fs = std::filesystem;

// Each entry pairs a shown name with its remote name, and PlanDrop turns the shown path back with
// it: "/Disque dur en ligne" becomes the target "/votrecompte/_share/" in the tests below.
const TDisplayNames kNames{{QStringLiteral("Disque dur en ligne"), QStringLiteral("_share")}};

class DropPlanTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Every entry below is made inside this temporary folder, so SetUp stops when it could not
        // be made.
        ASSERT_TRUE(folder_.isValid());
        // Each file holds its own name as content; "b.delta" and "C.DELTA" are the deltas in two
        // letter cases, while "delta" is a plain name with no extension and stays in the
        // block-mode test.
        for (const char *name : {"a.txt", "b.delta", "C.DELTA", "delta"})
            std::ofstream(Local(name)) << name;
        fs::create_directory(Local("dossier"));
        // "lien" is a symbolic link to a regular file, and it is still left out as a link.
        fs::create_symlink(Local("a.txt"), Local("lien"));
        // "tube" is a FIFO, the special file of these tests; mkfifo returns 0 on success.
        ASSERT_EQ(::mkfifo(Local("tube").c_str(), 0600), 0);
    }

    fs::path Local(const char *name) const
    {
        // Local gives the std::filesystem form used to make entries, and Path gives the QString
        // form handed to PlanDrop, both for the same name in the folder.
        return fs::path(folder_.filePath(QLatin1String(name)).toStdString());
    }
    QString Path(const char *name) const { return folder_.filePath(QLatin1String(name)); }
    QStringList Paths(std::initializer_list<const char *> names) const
    {
        QStringList paths;
        for (const char *name : names)
            paths << Path(name);
        return paths;
    }

    QTemporaryDir folder_;
};

TEST_F(DropPlanTest, IntoTheRootWithoutARowIsRefusedWholly)
{
    // The root shown with no row under the drop has no target, so the files are never examined.
    const TDropPlan plan = PlanDrop(QStringLiteral("/"), QString(), kNames, Paths({"a.txt", "lien"}));
    EXPECT_TRUE(plan.TargetRefused);
    EXPECT_FALSE(plan.StartsJob);
    EXPECT_TRUE(plan.Files.isEmpty());
    EXPECT_TRUE(plan.NotSent.isEmpty()); // refused before the files are looked at
}

TEST_F(DropPlanTest, OntoTheOnlineDiskRowSendsFilesAndFoldersInTheirOrder)
{
    // A drop on the "_share" row at the root gives a target with no trailing slash, unlike a drop
    // inside the shown online disk, which ends in "/".
    const TDropPlan plan = PlanDrop(QStringLiteral("/"), QStringLiteral("_share"), kNames,
                                    Paths({"dossier", "b.delta", "a.txt"}));
    EXPECT_FALSE(plan.TargetRefused);
    EXPECT_EQ(plan.Target, QStringLiteral("/votrecompte/_share"));
    EXPECT_TRUE(plan.StartsJob);
    EXPECT_FALSE(plan.DeltaFilesLeftOut); // no block-mode task here
    // Folders are kept among the files, and the dropped order is kept as well.
    EXPECT_EQ(plan.Files, Paths({"dossier", "b.delta", "a.txt"}));
    EXPECT_TRUE(plan.NotSent.isEmpty());
}

TEST_F(DropPlanTest, LinksSpecialFilesAndMissingPathsAreLeftOutAndNamed)
{
    // "parti" is never created, so it stands for a path that no longer exists when dropped.
    const TDropPlan plan = PlanDrop(QStringLiteral("/Disque dur en ligne"), QString(), kNames,
                                    Paths({"lien", "a.txt", "tube", "parti"}));
    EXPECT_EQ(plan.Target, QStringLiteral("/votrecompte/_share/"));
    EXPECT_EQ(plan.Files, Paths({"a.txt"}));
    EXPECT_EQ(plan.NotSent, Paths({"lien", "tube", "parti"}));
    EXPECT_TRUE(plan.StartsJob);
}

TEST_F(DropPlanTest, NothingButLinksStartsNoJob)
{
    // Once every path is left out, no job starts, although the target itself is accepted.
    const TDropPlan plan =
        PlanDrop(QStringLiteral("/Disque dur en ligne"), QString(), kNames, Paths({"lien", "tube"}));
    EXPECT_FALSE(plan.TargetRefused);
    EXPECT_FALSE(plan.StartsJob);
    EXPECT_EQ(plan.NotSent, Paths({"lien", "tube"}));
}

TEST_F(DropPlanTest, DeltasAreLeftOutOfABlockModeTaskInAnyLetterCase)
{
    // "_share" in the path lets the drop through; the task folder is the
    // second component of the job's target.
    const TDropPlan plan = PlanDrop(QStringLiteral("/ventes[b]/_share"), QString(), kNames,
                                    Paths({"b.delta", "a.txt", "C.DELTA", "delta"}));
    // The target is "/votrecompte" followed by the shown path and a closing "/", so "ventes[b]"
    // ends up as its second component.
    EXPECT_EQ(plan.Target, QStringLiteral("/votrecompte/ventes[b]/_share/"));
    EXPECT_TRUE(plan.DeltaFilesLeftOut);
    EXPECT_EQ(plan.Files, Paths({"a.txt", "delta"}));
}

TEST_F(DropPlanTest, OnlyDeltasIntoABlockModeTaskStillStartTheJob)
{
    // Leaving out every file still starts the job here, unlike the links-only drop above.
    const TDropPlan plan =
        PlanDrop(QStringLiteral("/ventes[b]/_share"), QString(), kNames, Paths({"b.delta"}));
    EXPECT_TRUE(plan.DeltaFilesLeftOut);
    EXPECT_TRUE(plan.StartsJob);
    EXPECT_TRUE(plan.Files.isEmpty());
}

TEST_F(DropPlanTest, AnUpperCaseMarkerIsNoBlockModeTask)
{
    // Only the lower-case "[b]" marks a block-mode task, so "b.delta" is sent here.
    const TDropPlan plan =
        PlanDrop(QStringLiteral("/ventes[B]/_share"), QString(), kNames, Paths({"b.delta"}));
    EXPECT_FALSE(plan.DeltaFilesLeftOut);
    EXPECT_EQ(plan.Files, Paths({"b.delta"}));
}

} // namespace
} // namespace talvo
