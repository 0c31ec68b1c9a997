// The download target's fall-back: when the worker's temp file cannot be
// deleted, a numbered name in the private temp folder, created there
// exclusively and never through a link; and a restore that goes through it.

#include "restore_fixture.h"

#include "restore/restore_stages.h"

#include "qstring_printer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace talvo::testing_support {
namespace {

namespace fs = std::filesystem;

// The "TheLastNameFree" case frees 4999, the highest of these numbers, and the "EveryNameTaken"
// case links all of them and expects the blocked name to stay, so the test relies on the fall-back
// trying no number outside 0 to 4999.
constexpr int kNumbers = 5000;

// Builds the names the fall-back must pick, for example 4321 gives "_retaurtempfile_4321.tmp"; the
// prefix must match the one checked in the end-to-end restore below.
std::string FallBackName(int number)
{
    return "_retaurtempfile_" + std::to_string(number) + ".tmp";
}

// A folder of the temp file's name, with something inside, cannot be deleted.
void BlockWithFolder(const fs::path &tempFile)
{
    fs::create_directories(tempFile);
    WriteWholeFile(tempFile / "inside", "kept");
}

struct TTakenCase {
    const char *name;
    // The one number left without a link.
    int freeNumber; // -1: every number is taken
};

// Needs no server: it builds only a job context whose temp folder is the private scratch folder,
// then calls PrepareTempFile directly.
class TTempFileFallBack : public testing::TestWithParam<TTakenCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch_.isValid());
        fs::create_directories(Private());
        fs::create_directories(Outside());
        TJobPlaces places;
        // The trailing slash lets the end-to-end test join TempDir and the name prefix with no
        // separator.
        places.TempDir = QString::fromStdString(Private().string()) + u'/';
        context_ = std::make_unique<TJobContext>(
            TJobSetup{tool_, window_, control_, filter_, places, FrenchLang(), {}, {}, nullptr});
        // The worker's usual temp file, which each test blocks with a folder before asking for a
        // target.
        context_->TempFile = QString::fromStdString((Private() / "_rggeggg.tmp").string());
    }

    fs::path Private() const { return fs::path(scratch_.path().toStdString()) / "private"; }
    fs::path Outside() const { return fs::path(scratch_.path().toStdString()) / "outside"; }

    QTemporaryDir scratch_;
    TJobControl control_;
    TDateFilterBoard filter_;
    TScriptedWindow window_;
    // Declared after control_ because it takes control_'s terminate signal, and members are built
    // in declaration order.
    TSFTPTool tool_{&control_.TerminateSignal(), FrenchLang(), TSessionContext{}};
    // Built in SetUp rather than here, since its setup refers to the other members and to the
    // scratch folders made first.
    std::unique_ptr<TJobContext> context_;
};

TEST_P(TTempFileFallBack, TakesTheFreeNameAndFollowsNoLink)
{
    const QString blocked = context_->TempFile;
    BlockWithFolder(blocked.toStdString());
    // Every other name is a link to a file outside that does not exist yet.
    for (int number = 0; number < kNumbers; ++number) {
        // Each link points to a file in Outside that does not exist, so following any link when
        // creating the file would leave a file in Outside, which the next check catches.
        if (number != GetParam().freeNumber)
            fs::create_symlink(Outside() / FallBackName(number), Private() / FallBackName(number));
    }

    PrepareTempFile(*context_);

    EXPECT_TRUE(fs::is_empty(Outside())) << "a link was followed";
    // With no free number, the context keeps the blocked name unchanged.
    if (GetParam().freeNumber < 0) {
        EXPECT_EQ(context_->TempFile, blocked);
        return;
    }
    const fs::path expected = Private() / FallBackName(GetParam().freeNumber);
    EXPECT_EQ(context_->TempFile, QString::fromStdString(expected.string()));
    struct stat info {};
    ASSERT_EQ(::lstat(expected.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    // A fresh, empty file readable and writable only by its owner is what an exclusive creation of
    // the free name leaves.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 0);
}

INSTANTIATE_TEST_SUITE_P(Names, TTempFileFallBack,
                         testing::Values(TTakenCase{"OneNameFree", 4321}, TTakenCase{"TheLastNameFree", 4999},
                                         TTakenCase{"EveryNameTaken", -1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TRestoreJobTest, ASealedFileIsRestoredThroughTheFallBackWhenTheTempFileIsBlocked)
{
    PutSealed(folder_ + "/DATET40E65AE983BEC475-lettre.txt.bkp", "contenu scelle");
    Connect();
    const QString blocked = context_->TempFile;
    BlockWithFolder(blocked.toStdString());

    EXPECT_EQ(Restore(folder_, {QStringLiteral("DATET40E65AE983BEC475-lettre.txt.bkp")}), 0);

    EXPECT_EQ(ReadLocal("lettre.txt"), "contenu scelle");
    EXPECT_TRUE(context_->TempFile.startsWith(context_->Places.TempDir + QStringLiteral("_retaurtempfile_")))
        << context_->TempFile.toStdString();
    EXPECT_TRUE(fs::is_directory(blocked.toStdString())) << "the blocking folder stays";
}

} // namespace
} // namespace talvo::testing_support
