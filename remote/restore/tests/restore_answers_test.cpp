// The restore job's questions: the overwrite answers and the wrong-PIN dialog
// with its new-PIN loop, against the test sshd.

#include "restore_fixture.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace talvo::testing_support {
namespace {

using TOverwriteTest = TRestoreJobTest;
using TWrongPinTest = TRestoreJobTest;

// Three plain copies; a.txt and b.txt already exist in the destination.
TEST_F(TOverwriteTest, EachAnswerDecidesWhichExistingFilesAreReplaced)
{
    // The answers are queued in order, and "questions" is how many overwrite questions the case
    // must ask.
    const struct {
        const char *why;
        std::vector<TOverwriteAnswer> answers;
        int questions;
        const char *a, *b, *c; // content afterwards; "" for absent
        bool stopped;
    } cases[] = {
        {"Non then Oui", {TOverwriteAnswer::Non, TOverwriteAnswer::Oui}, 2, "old a", "new b", "new c", false},
        {"Oui only for one file",
         {TOverwriteAnswer::Oui, TOverwriteAnswer::Non},
         2,
         "new a",
         "old b",
         "new c",
         false},
        {"Non pour tous asks once", {TOverwriteAnswer::NonPourTous}, 1, "old a", "old b", "new c", false},
        {"Oui pour tous asks once", {TOverwriteAnswer::OuiPourTous}, 1, "new a", "new b", "new c", false},
        {"Annuler stops the job", {TOverwriteAnswer::Annuler}, 1, "old a", "old b", "", true},
    };
    const std::string folder = folder_;
    // The three newer copies are put on the server once and serve every case.
    for (const char *name : {"a", "b", "c"})
        PutFile(folder + "/DATET40E65AE983BEC475-" + name + ".txt.fic", std::string("new ") + name);
    Connect();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        // Each case starts from a fresh destination holding only the old a and b, so c.txt is
        // never asked about.
        std::filesystem::remove_all(local_->Path() / "dest");
        std::filesystem::create_directory(local_->Path() / "dest");
        WriteLocal("a.txt", "old a");
        WriteLocal("b.txt", "old b");
        // The window's call log grows across cases, so only the calls after this count belong to
        // the case.
        const int before = int(window_.CallsOf(QStringLiteral("ConfirmOverwrite")).size());
        for (TOverwriteAnswer answer : c.answers)
            window_.QueueOverwrite(answer);
        EXPECT_EQ(Restore(folder, {QStringLiteral("DATET40E65AE983BEC475-a.txt.fic"),
                                   QStringLiteral("DATET40E65AE983BEC475-b.txt.fic"),
                                   QStringLiteral("DATET40E65AE983BEC475-c.txt.fic")}),
                  0);
        const QStringList asked = window_.CallsOf(QStringLiteral("ConfirmOverwrite")).mid(before);
        EXPECT_EQ(asked.size(), c.questions);
        // The files are selected as a, b, c, so the first question always names a.txt.
        EXPECT_EQ(asked.value(0), Dest() + QStringLiteral("/a.txt"));
        EXPECT_EQ(ReadLocal("a.txt"), c.a);
        EXPECT_EQ(ReadLocal("b.txt"), c.b);
        // After Annuler the job stops before c, so c.txt must be absent.
        EXPECT_EQ(LocalExists("c.txt") ? ReadLocal("c.txt") : "", c.c);
        EXPECT_EQ(control_.StopSeen(), c.stopped);
        // Only the Annuler case sees a stop, and the job's end must clear its request.
        EXPECT_FALSE(control_.StopRequested()) << "the job's end clears the request";
        EXPECT_FALSE(context_->RestoreHadErrors) << "a refused overwrite is no error";
        // Forgetting the stop keeps StopSeen from carrying over into the next case.
        control_.ForgetStop();
    }
}

// A sealed file and a ZIP archive under the right PIN, restored with the wrong
// one in the settings; a plain copy after them shows that the job goes on.
TEST_F(TWrongPinTest, TheDialogsAnswersDecideTheFile)
{
    // pinDialog is the answer queued for the PIN error dialog; newPins are queued for the new-PIN
    // dialog in order.
    const struct {
        const char *why;
        int pinDialog;
        std::vector<QString> newPins;
        bool restored;
    } answers[] = {
        {"a new PIN, the right one", pinNewPin, {QString::fromLatin1(kRightPin)}, true},
        {"two wrong new PINs, then the right one",
         pinNewPin,
         {QStringLiteral("x"), QString::fromLatin1(kWrongPin), QString::fromLatin1(kRightPin)},
         true},
        {"an empty new PIN gives the file up", pinNewPin, {QString()}, false},
        {"Passer ce fichier", pinSkipFile, {}, false},
        {"Annuler", pinCancel, {}, false},
        {"the dialog closed", pinDialogClosed, {}, false},
    };
    // The local name drops the date prefix and the ".bkp" or ".ZIP" suffix.
    const struct {
        const char *remote;
        const char *local;
    } files[] = {
        {"DATET40E656CB02F684BE-lettre.txt.bkp", "lettre.txt"},
        {"DATET40E658B000000000-budget 2025.xls.ZIP", "budget 2025.xls"},
    };
    PutSealed(folder_ + "/" + files[0].remote, "Chère Marie,\n");
    PutZip(folder_ + "/" + files[1].remote, files[1].local, "Chère Marie,\n");
    PutFile(folder_ + "/DATET40E656CB02F684BE-after.txt.fic", "the next entry");
    // The session gets the wrong PIN, so each protected file first fails to decrypt.
    Connect(kWrongPin);
    for (const auto &file : files) {
        for (const auto &c : answers) {
            SCOPED_TRACE(std::string(file.local) + ": " + c.why);
            std::filesystem::remove_all(local_->Path() / "dest");
            std::filesystem::create_directory(local_->Path() / "dest");
            // Exactly one error-dialog answer is queued per run, and the dialog must be shown
            // exactly once.
            window_.QueuePinError(c.pinDialog);
            for (const QString &pin : c.newPins)
                window_.QueueNewPin(pin);
            const qsizetype asked = window_.CallsOf(QStringLiteral("AskNewPin")).size();
            const qsizetype shown = window_.CallsOf(QStringLiteral("ShowPinError")).size();
            EXPECT_EQ(Restore(folder_, {QString::fromUtf8(file.remote),
                                        QStringLiteral("DATET40E656CB02F684BE-after.txt.fic")}),
                      0);
            EXPECT_EQ(window_.CallsOf(QStringLiteral("ShowPinError")).size() - shown, 1);
            // The job asks again after each wrong new PIN ("x", then kWrongPin) and stops asking
            // once the right one or an empty one is given, so the question count equals the PINs
            // queued.
            EXPECT_EQ(window_.CallsOf(QStringLiteral("AskNewPin")).size() - asked,
                      qsizetype(c.newPins.size()));
            EXPECT_EQ(LocalExists(file.local) ? ReadLocal(file.local) : "",
                      c.restored ? "Chère Marie,\n" : "");
            EXPECT_EQ(ReadLocal("after.txt"), "the next entry") << "the job goes on with the next entry";
            // An error is recorded, and the decryption error line logged, only when the file was
            // not restored.
            EXPECT_EQ(context_->RestoreHadErrors, !c.restored);
            EXPECT_EQ(SavedLog().contains(QStringLiteral("Erreur de decryptage du fichier ") +
                                          QString::fromUtf8(file.local) + QStringLiteral(" : ")),
                      !c.restored);
        }
    }
    // The new-PIN dialog's logged call carries the incorrect-PIN message.
    EXPECT_TRUE(window_.CallsOf(QStringLiteral("AskNewPin"))
                    .contains(QStringLiteral("Mot de passe de cryptage est incorrect")));
}

TEST_F(TWrongPinTest, TheRightPinAsksNothing)
{
    PutSealed(folder_ + "/DATET40E656CB02F684BE-lettre.txt.bkp", "Chère Marie,\n");
    Connect(kRightPin);
    EXPECT_EQ(Restore(folder_, {QStringLiteral("DATET40E656CB02F684BE-lettre.txt.bkp")}), 0);
    EXPECT_EQ(ReadLocal("lettre.txt"), "Chère Marie,\n");
    EXPECT_TRUE(window_.CallsOf(QStringLiteral("ShowPinError")).isEmpty());
}

} // namespace
} // namespace talvo::testing_support
