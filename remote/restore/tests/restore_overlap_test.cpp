// A walk decodes one version while the next downloads; what the user sees
// still comes one version after the other.

#include "restore_fixture.h"

#include "qstring_printer.h"

#include <QDir>

#include <gtest/gtest.h>

namespace talvo::testing_support {
namespace {

class TOverlapTest : public TRestoreJobTest {
protected:
    void PutSealedFiles(const char *pin)
    {
        // Four sealed versions of 300000 bytes in "w"; the first letters of "un", "deux", "trois",
        // "quatre" differ, so each version's pattern, and so its content, differs.
        PutFolder(folder_ + "/w");
        for (const char *name : {"un", "deux", "trois", "quatre"})
            PutSealed(folder_ + "/w/DATET40E656CB02F684BE-" + name + ".txt.bkp",
                      PatternBytes(300000, unsigned(name[0])), pin);
    }

    // The window's calls that show one version's end or ask about one.
    QStringList Sequence() const
    {
        // Reduces the window's calls to the per-version events in order; section(':', 0, 0) keeps
        // the call name before the first colon, and "Récupération de (" lines ending with a period
        // are left out.
        QStringList sequence;
        for (const QString &call : window_.Calls()) {
            if (call.startsWith(QStringLiteral("ShowPinError")) ||
                call.startsWith(QStringLiteral("ConfirmOverwrite")))
                sequence.append(call.section(u':', 0, 0));
            else if (call.startsWith(QStringLiteral("ShowLogLine: Récupération de (")) &&
                     !call.endsWith(u'.'))
                sequence.append(QStringLiteral("restored"));
            else if (call.startsWith(QStringLiteral("ShowLogLine: Erreur de restauration")))
                sequence.append(QStringLiteral("failed"));
        }
        return sequence;
    }

    bool NothingLeftOver() const
    {
        // Hidden entries count too: the temp folder must be empty and no ".decode-" file may
        // remain in dest/w.
        return QDir(LocalPath("temp")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) &&
               QDir(Dest() + QStringLiteral("/w"))
                   .entryList(QDir::Files | QDir::Hidden)
                   .filter(QStringLiteral(".decode-"))
                   .isEmpty();
    }
};

TEST_F(TOverlapTest, EachWrongPinDialogBelongsToTheVersionBeforeTheNextOne)
{
    PutSealedFiles(kRightPin);
    // Connecting with the wrong PIN makes every version raise a PIN error; each "new PIN" answer
    // takes one queued new PIN, so two are queued for the two such answers.
    Connect(kWrongPin);
    // In listing order: a new PIN, skip, a new PIN, skip.
    for (int answer : {pinNewPin, pinSkipFile, pinNewPin, pinSkipFile})
        window_.QueuePinError(answer);
    window_.QueueNewPin(QString::fromLatin1(kRightPin));
    window_.QueueNewPin(QString::fromLatin1(kRightPin));
    EXPECT_EQ(Restore(folder_, {QStringLiteral("w")}), 0);
    // Trace: new PIN restores the first version, skip fails the second, and so on, giving two
    // files; each dialog comes after the previous version's end.
    EXPECT_EQ(Sequence(), (QStringList{"ShowPinError", "restored", "ShowPinError", "failed", "ShowPinError",
                                       "restored", "ShowPinError", "failed"}));
    EXPECT_EQ(QDir(Dest() + QStringLiteral("/w")).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(NothingLeftOver());
}

TEST_F(TOverlapTest, AVersionIsAskedAboutOnlyOnceTheOneBeforeIsDone)
{
    PutSealedFiles(kRightPin);
    Connect();
    // A user's copy at each of the four targets makes every version ask ConfirmOverwrite.
    std::filesystem::create_directory(local_->Path() / "dest" / "w");
    for (const char *name : {"un", "deux", "trois", "quatre"})
        WriteLocal(std::string("w/") + name + ".txt", "the user's copy");
    for (TOverwriteAnswer answer :
         {TOverwriteAnswer::Oui, TOverwriteAnswer::Non, TOverwriteAnswer::Oui, TOverwriteAnswer::Non})
        window_.QueueOverwrite(answer);
    EXPECT_EQ(Restore(folder_, {QStringLiteral("w")}), 0);
    // Oui, Non, Oui, Non: each Oui is followed by "restored" before the next question, each Non
    // directly by the next question.
    EXPECT_EQ(Sequence(), (QStringList{"ConfirmOverwrite", "restored", "ConfirmOverwrite", "ConfirmOverwrite",
                                       "restored", "ConfirmOverwrite"}));
    int kept = 0;
    for (const char *name : {"un", "deux", "trois", "quatre"})
        kept += ReadLocal(std::string("w/") + name + ".txt") == "the user's copy";
    EXPECT_EQ(kept, 2);
    EXPECT_TRUE(NothingLeftOver());
}

TEST_F(TOverlapTest, AStopEndsTheWalkAndDropsTheBytesFetchedAhead)
{
    PutSealedFiles(kRightPin);
    Connect();
    // Once two "Récupération de (/" lines have been shown, the next progress report requests a
    // stop.
    window_.OnProgress = [this](const TProgressView &) {
        if (window_.CallsOf(QStringLiteral("ShowLogLine"))
                .filter(QStringLiteral("Récupération de (/"))
                .size() >= 2)
            control_.RequestStop();
    };
    // A stop still returns 0; fewer than four files arrive, and the bytes fetched ahead are
    // removed.
    EXPECT_EQ(Restore(folder_, {QStringLiteral("w")}), 0);
    EXPECT_TRUE(control_.StopSeen());
    EXPECT_LT(QDir(Dest() + QStringLiteral("/w")).entryList(QDir::Files).size(), 4);
    EXPECT_TRUE(NothingLeftOver());
}

} // namespace
} // namespace talvo::testing_support
