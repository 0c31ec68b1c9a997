// The job dialogs answer what their buttons say, stop the job on the ways out
// that are not a choice, and show their texts in the chosen language.
#include "dialogs/conf_suppr_form.h"
#include "dialogs/erreur_pin_dlg.h"
#include "dialogs/new_pin_form.h"
#include "dialogs/progress_form.h"

#include "child_control.h"

#include "catalogue/catalogue_tables.h"
#include "catalogue/global_messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace talvo;

// Both types are registered so that they can serve as data columns read back with QFETCH.
Q_DECLARE_METATYPE(TOverwriteAnswer)
Q_DECLARE_METATYPE(Language)

class JobDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // init runs before each test function and each data row, so a test that switches language does
    // not carry it into the next one.
    void init() { UpdateStrings(Language::Francais); }

    // Five buttons, each mapped to its own answer.
    void overwriteButtonGivesItsAnswer_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<TOverwriteAnswer>("answer");
        QTest::newRow("Oui") << "oui" << TOverwriteAnswer::Oui;
        QTest::newRow("Oui pour tous") << "ouiTous" << TOverwriteAnswer::OuiPourTous;
        QTest::newRow("Non") << "non" << TOverwriteAnswer::Non;
        QTest::newRow("Non pour tous") << "nonTous" << TOverwriteAnswer::NonPourTous;
        QTest::newRow("Annuler") << "annuler" << TOverwriteAnswer::Annuler;
    }
    void overwriteButtonGivesItsAnswer()
    {
        QFETCH(QString, button);
        QFETCH(TOverwriteAnswer, answer);
        TFormConfSupprSFTP dialog;
        dialog.SetTarget(QStringLiteral("/tmp/a.txt"));
        dialog.show();
        QTest::mouseClick(&Child(dialog, button), Qt::LeftButton);
        // Every button gives its answer, accepts with result 1 and hides the dialog.
        QCOMPARE(dialog.Answer(), answer);
        QCOMPARE(dialog.result(), 1);
        QVERIFY(!dialog.isVisible());
    }

    void overwriteClosedWithoutChoiceStops()
    {
        TFormConfSupprSFTP dialog;
        dialog.show();
        // A first choice is made here, to show that it is not remembered when the dialog is shown
        // again.
        QTest::mouseClick(&Child(dialog, "oui"), Qt::LeftButton);
        // A later question starts with no choice: its close box stops the job.
        dialog.show();
        // close() returns true: the close box is accepted, with Annuler as the answer.
        QVERIFY(dialog.close());
        QCOMPARE(dialog.Answer(), TOverwriteAnswer::Annuler);
        dialog.show();
        // Escape also hides the dialog with Annuler.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.Answer(), TOverwriteAnswer::Annuler);
    }

    void overwriteQuestionNamesTheFile_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("yesToAll");
        QTest::newRow("French") << Language::Francais << "Fichier /d/a b.txt existe déjà. Ecraser ?" << "Oui pour tous";
        QTest::newRow("English") << Language::Anglais << "File /d/a b.txt aleady exists. Overwrite ?" << "Yes to all";
    }
    void overwriteQuestionNamesTheFile()
    {
        QFETCH(Language, language);
        QFETCH(QString, question);
        QFETCH(QString, yesToAll);
        // The global strings and the dialog's own captions are both switched before the file is
        // named. The title stays "Information" in every language.
        UpdateStrings(language);
        TFormConfSupprSFTP dialog;
        dialog.Retranslate(language);
        dialog.SetTarget(QStringLiteral("/d/a b.txt"));
        QCOMPARE(Child<QLabel>(dialog, "spSkinStdLabel1").text(), question);
        QCOMPARE(Child(dialog, "ouiTous").text(), yesToAll);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Information"));
    }

    // New PIN gives 1, skip file gives 5 and cancel gives 2.
    void pinButtonGivesItsModalResult_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("new PIN") << "spSkinButtonNewPin" << 1;
        QTest::newRow("skip file") << "spSkinButtonPasser" << 5;
        QTest::newRow("cancel") << "spSkinButtonAnnuler" << 2;
    }
    void pinButtonGivesItsModalResult()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        TErreurPINDlg dialog;
        dialog.show();
        QTest::mouseClick(&Child(dialog, button), Qt::LeftButton);
        QCOMPARE(dialog.result(), result);
        QVERIFY(!dialog.isVisible());
    }

    void pinEscapeCancelsAndTitleBarHasNoButtons()
    {
        TErreurPINDlg dialog;
        // The title bar has neither a close button nor a system menu, so the buttons and Escape
        // are the only ways out.
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowSystemMenuHint));
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // Escape gives 2, the same result as the cancel button.
        QCOMPARE(dialog.result(), 2);
    }

    void pinDialogStaysFrenchButShowsTheMessageInTheActiveLanguage()
    {
        TErreurPINDlg dialog;
        // Only the message follows the given language; the title and buttons below stay French.
        dialog.SetMessageLanguage(Language::Anglais);
        dialog.show();
        QCOMPARE(Child<QLabel>(dialog, "spSkinTextLabelMessage").text(),
                 MainTable().Message(QStringLiteral("strPINDlgMessage"), Language::Anglais));
        QVERIFY(Child<QLabel>(dialog, "spSkinTextLabelMessage").text().startsWith("The PIN Code"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Erreur de code PIN"));
        QCOMPARE(Child(dialog, "spSkinButtonNewPin").text(), QStringLiteral("Saisir un nouveau code PIN"));
        QCOMPARE(Child(dialog, "spSkinButtonPasser").text(), QStringLiteral("Passer ce fichier"));
        QCOMPARE(Child(dialog, "spSkinButtonAnnuler").text(), QStringLiteral("&Annuler"));
    }

    void newPinOkGivesTheMaskedTextAndCancelGivesNothing()
    {
        // The strings are switched to English before the dialog is built, and its title reads
        // "Enter new PIN Code".
        UpdateStrings(Language::Anglais);
        TNewPinForm dialog;
        dialog.Ask(QStringLiteral("Wrong PIN, again"));
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Enter new PIN Code"));
        QCOMPARE(Child<QLabel>(dialog, "Prompt").text(), QStringLiteral("Wrong PIN, again"));
        auto &pin = Child<QLineEdit>(dialog, "PinEdit");
        // The edit masks what is typed.
        QCOMPARE(pin.echoMode(), QLineEdit::Password);
        QTest::keyClicks(&pin, "4321");
        QTest::mouseClick(&Child(dialog, "OKButton"), Qt::LeftButton);
        QCOMPARE(dialog.Pin(), QStringLiteral("4321"));

        // A second question starts empty, and cancelling it gives no PIN even
        // though something was typed.
        dialog.Ask(QStringLiteral("again"));
        // Ask empties the edit that the first answer left filled.
        QVERIFY(pin.text().isEmpty());
        dialog.show();
        QTest::keyClicks(&pin, "99");
        QTest::mouseClick(&Child(dialog, "CancelButton"), Qt::LeftButton);
        // Cancel gives an empty PIN even though "99" was typed.
        QCOMPARE(dialog.Pin(), QString());
    }

    void progressAnnulerAndCloseBoxStopTheJobButNeverClose()
    {
        TFormProgressSFTP window;
        int stops = 0;
        // The callback is counted so that each way out can be checked to call it exactly once.
        window.SetStopRequest([&stops] { ++stops; });
        window.show();
        QTest::mouseClick(&Child(window, "spSkinButton1"), Qt::LeftButton);
        QCOMPARE(stops, 1);
        // close() returns false: the close box is refused, yet it still calls the callback.
        QVERIFY(!window.close());
        QCOMPARE(stops, 2);
        QTest::keyClick(&window, Qt::Key_Escape);
        QCOMPARE(stops, 3);
        // After the button, the close box and Escape the window is still open, with three calls
        // made.
        QVERIFY(window.isVisible());

        // An empty std::function unlinks the window: the ways out still keep it open but call
        // nothing.
        window.SetStopRequest({});
        QVERIFY(!window.close());
        QTest::mouseClick(&Child(window, "spSkinButton1"), Qt::LeftButton);
        QCOMPARE(stops, 3);
        QVERIFY(window.isVisible());
    }

    void progressListSelectsTheNewestLine()
    {
        TFormProgressSFTP window;
        window.AddLine(QStringLiteral("one"));
        window.AddLine(QStringLiteral("two"));
        auto &lines = Child<QListWidget>(window, "ListBox1");
        QCOMPARE(lines.count(), 2);
        // Each AddLine makes the newest line the current item.
        QCOMPARE(lines.currentItem()->text(), QStringLiteral("two"));
        window.ClearLines();
        QCOMPARE(lines.count(), 0);
    }

    // The caption keeps everything up to the first dash and the one character after it, then the
    // count is appended. "Restauration - a.txt" keeps "Restauration - ". "Restauration -" has
    // nothing after the dash and keeps itself. "a-b-c" keeps "a-b". A caption with no dash is left
    // unchanged.
    void progressFileCountKeepsTheCaptionUpToTheDash_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dash and blank") << "Restauration - a.txt" << "Restauration - 3 / 9";
        QTest::newRow("dash at the end") << "Restauration -" << "Restauration -3 / 9";
        QTest::newRow("first dash counts") << "a-b-c" << "a-b3 / 9";
        QTest::newRow("no dash") << "Progression" << "Progression";
    }
    void progressFileCountKeepsTheCaptionUpToTheDash()
    {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        TFormProgressSFTP window;
        window.setWindowTitle(caption);
        window.ShowFileCount(QStringLiteral("3 / 9"));
        QCOMPARE(window.windowTitle(), shown);
    }

    // Dutch has no cancel caption of its own in this window and shows the French one.
    void progressFollowsTheLanguage_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("French") << Language::Francais << "Annuler";
        QTest::newRow("English") << Language::Anglais << "Cancel";
        QTest::newRow("German") << Language::Allemand << "Abbrechen";
        QTest::newRow("Dutch falls back to French") << Language::Hollandais << "Annuler";
    }
    void progressFollowsTheLanguage()
    {
        QFETCH(Language, language);
        QFETCH(QString, cancel);
        TFormProgressSFTP window;
        window.Retranslate(language);
        QCOMPARE(Child(window, "spSkinButton1").text(), cancel);
    }
};

// QTEST_MAIN builds main() and runs every private slot in order; the .moc include is needed
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(JobDialogsTest)
#include "job_dialogs_test.moc"
