// The waiting window, the log window and the about box: what they show, in
// each language, and how they close.
#include "dialogs/apropos_form.h"
#include "dialogs/busy_gauge.h"
#include "dialogs/dialog_tables.h"
#include "dialogs/en_cours_form.h"
#include "dialogs/log_form.h"

#include "child_control.h"
#include "table_coverage.h"

#include "catalogue/catalogue_tables.h"
#include "translation/web_page.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

using namespace talvo;

// Registers Language with Qt's meta-type system so that QTest data columns of that type can be
// added and read back with QFETCH.
Q_DECLARE_METATYPE(Language)

class InfoWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // The idle window has a French caption and label and is not waiting. StartWaiting shows it
    // application-modal and kept on top, and turns Waiting() true. The ticket it returns is handed
    // back to EndWaiting so the window is released before the function returns.
    void waiting_window_is_modal_and_on_top()
    {
        TFormEnCours waiting;
        QWidget opener;
        QCOMPARE(waiting.windowTitle(), QStringLiteral("Attente"));
        QCOMPARE(Child<QLabel>(waiting, QStringLiteral("Label1")).text(), QStringLiteral("Connexion en cours"));
        QVERIFY(!waiting.Waiting());
        // The empty lambda is the drop callback; the result test below shows it runs only when the
        // user closes the window, never on a normal end.
        const auto ticket = waiting.StartWaiting(opener, opener, [] {});
        QVERIFY(waiting.isVisible());
        QCOMPARE(waiting.windowModality(), Qt::ApplicationModal);
        QVERIFY(waiting.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(waiting.Waiting());
        waiting.EndWaiting(ticket);
    }

    // Each tick moves the gauge one step; after 100 it starts again at 0.
    void waiting_gauge_counts_to_100_and_starts_again()
    {
        TFormEnCours waiting;
        auto &gauge = Child<QProgressBar>(waiting, QStringLiteral("spSkinGauge1"));
        QCOMPARE(gauge.minimum(), 0);
        QCOMPARE(gauge.maximum(), 100);
        QList<int> shown;
        // 102 steps make one full lap plus two: after step 100 the gauge shows 100, after step 101
        // it wraps to 0, after step 102 it shows 1.
        for (int step = 0; step < 102; ++step) {
            waiting.Gauge().Step();
            shown << gauge.value();
        }
        // shown[i] holds the value after i + 1 steps, so index 0 is 1 and index 98 is 99, and
        // indexes 98 to 101 give {99, 100, 0, 1}.
        QCOMPARE(shown.mid(0, 3), (QList<int>{1, 2, 3}));
        QCOMPARE(shown.mid(98, 4), (QList<int>{99, 100, 0, 1}));
    }

    // The timer drives the gauge while it waits, and only then.
    void waiting_gauge_moves_while_waiting()
    {
        TFormEnCours waiting;
        QWidget opener;
        // findChild gives null when no QTimer carries that object name; the QVERIFY stops the
        // function before the pointer is used.
        auto *timer = waiting.findChild<QTimer *>(QStringLiteral("Timer1"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 50);
        QVERIFY(!timer->isActive());
        const auto ticket = waiting.StartWaiting(opener, opener, [] {});
        QVERIFY(timer->isActive());
        // QTRY_VERIFY keeps processing events and polling up to its default timeout, which gives
        // the 50 ms timer the chance to fire and move the gauge past 0.
        QTRY_VERIFY(Child<QProgressBar>(waiting, QStringLiteral("spSkinGauge1")).value() > 0);
        waiting.EndWaiting(ticket);
        // EndWaiting stops the timer, so the gauge stands still between waits.
        QVERIFY(!timer->isActive());
    }

    // Each way is a small script: starting with "end" calls EndWaiting, ending with "close" calls
    // close(), and "escape" presses Escape. The result is 0 for a normal end and kClosedByUser for
    // a user close. "end then close" shows that a close after the end neither emits finished again
    // nor turns the result into a user close.
    void waiting_window_result_says_who_closed_it_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("result");
        QTest::newRow("test ended") << "end" << 0;
        QTest::newRow("close box") << "close" << TFormEnCours::kClosedByUser;
        QTest::newRow("Escape") << "escape" << TFormEnCours::kClosedByUser;
        QTest::newRow("closed after the end") << "end then close" << 0;
    }
    void waiting_window_result_says_who_closed_it()
    {
        QFETCH(QString, way);
        QFETCH(int, result);
        TFormEnCours waiting;
        QWidget opener;
        // The spy records every finished(int) emission, so the count check below proves there is
        // exactly one, whichever way the window went.
        QSignalSpy finished(&waiting, &QDialog::finished);
        int dropped = 0;
        const auto ticket = waiting.StartWaiting(opener, opener, [&dropped] { ++dropped; });
        // "end then close" matches both this branch and the next one, so it ends the wait first
        // and then closes the window that is already hidden.
        if (way.startsWith(QLatin1String("end")))
            waiting.EndWaiting(ticket);
        if (way.endsWith(QLatin1String("close")))
            waiting.close();
        if (way == QLatin1String("escape"))
            QTest::keyClick(&waiting, Qt::Key_Escape);
        QVERIFY(!waiting.isVisible());
        QVERIFY(!waiting.Waiting());
        QCOMPARE(finished.count(), 1);
        // front() is the argument list of the first emission, and its first argument is the
        // dialog's result code.
        QCOMPARE(finished.front().front().toInt(), result);
        // The drop callback runs once for the close box and for Escape, and never for a normal end
        // or for a close that comes after the end.
        QCOMPARE(dropped, result == TFormEnCours::kClosedByUser ? 1 : 0);
        // The next test's wait starts afresh: its end drops nothing.
        const auto next = waiting.StartWaiting(opener, opener, [&dropped] { ++dropped; });
        QVERIFY(waiting.Waiting());
        waiting.EndWaiting(next);
        // The count is unchanged, so the earlier wait's callback was not kept to be fired by this
        // wait's end.
        QCOMPARE(dropped, result == TFormEnCours::kClosedByUser ? 1 : 0);
    }

    // Two tests share the window: the second took it over, so the first's
    // end leaves it open, and the user closing it drops the second alone.
    void waiting_window_serves_the_test_that_took_it_over()
    {
        TFormEnCours waiting;
        QWidget opener;
        QList<int> dropped;
        const auto first = waiting.StartWaiting(opener, opener, [&dropped] { dropped << 1; });
        // Starting again while already waiting makes this call the owner of the window; the first
        // ticket no longer ends it.
        const auto second = waiting.StartWaiting(opener, opener, [&dropped] { dropped << 2; });
        // Ending with the stale first ticket leaves the window visible and still waiting.
        waiting.EndWaiting(first);
        QVERIFY(waiting.isVisible());
        QVERIFY(waiting.Waiting());
        waiting.close();
        // Only the second callback ran, because the second start replaced the first callback.
        QCOMPARE(dropped, QList<int>{2});
        waiting.EndWaiting(second);
        // EndWaiting after the user has already closed the window does not overwrite the result,
        // which stays kClosedByUser.
        QCOMPARE(waiting.result(), int(TFormEnCours::kClosedByUser));
    }

    void log_window_shows_the_nine_hints()
    {
        TFLog log;
        QCOMPARE(log.windowTitle(), QStringLiteral("Log"));
        const QStringList hints = Child<QLabel>(log, QStringLiteral("spSkinTextLabel1")).text().split(u'\n');
        QCOMPARE(hints.size(), 9);
        QCOMPARE(hints[0], QString());
        QCOMPARE(hints[1], QStringLiteral("- Vérifiez que le port n°80 ou 22 de votre routeur sont bien ouverts"));
        QCOMPARE(hints[5], QStringLiteral("- Vérifiez que votre logiciel firewall et antivirus ne bloquent pas "));
        QCOMPARE(hints[6], QStringLiteral("   la connexion"));
        QCOMPARE(hints[8], QStringLiteral("- Vérifiez la date d'expiration de votre compte"));
        QVERIFY(Child<QPlainTextEdit>(log, QStringLiteral("spSkinMemo1")).isReadOnly());
    }

    // Each failed test adds its lines; "Fermer" empties the memo, the close
    // box only hides the window.
    void log_window_keeps_lines_until_fermer()
    {
        TFLog log;
        QWidget opener;
        // AppendLines adds to what is already there: two lines, then one more, make three.
        log.AppendLines({QStringLiteral("01:00:00 - Connexion"), QStringLiteral("01:00:01 - Echec")});
        log.AppendLines({QStringLiteral("01:05:00 - Connexion")});
        log.ShowLog(opener);
        QVERIFY(log.isVisible());
        // ShowLog shows the window without modality, so the main window stays usable beside it.
        QVERIFY(!log.isModal());
        QCOMPARE(log.Lines().size(), 3);
        // The close box only hides the window; the three lines survive and are shown again at the
        // next ShowLog.
        log.close();
        QCOMPARE(log.Lines().size(), 3);
        log.ShowLog(opener);
        // This is the "Fermer" button: it hides the window and empties its lines.
        QTest::mouseClick(&Child<QPushButton>(log, QStringLiteral("spSkinButton1")), Qt::LeftButton);
        QVERIFY(!log.isVisible());
        QVERIFY(log.Lines().isEmpty());
    }

    void about_box_names_the_program_and_its_version()
    {
        TFormAPropos about;
        // ShowAbout shows the box without modality; it is checked right after being shown.
        about.ShowAbout();
        QVERIFY(!about.isModal());
        QCOMPARE(about.windowTitle(), QStringLiteral("A propos de..."));
        QCOMPARE(Child<QLabel>(about, QStringLiteral("Label1")).text(), QStringLiteral("talvo Explorer"));
        QCOMPARE(Child<QLabel>(about, QStringLiteral("Label2")).text(), QStringLiteral("Un logiciel talvo"));
        QCOMPARE(Child<QLabel>(about, QStringLiteral("LabelVersion")).text(), QStringLiteral("Version 4.9.9.7"));
        QCOMPARE(Child<QPushButton>(about, QStringLiteral("spSkinButton1")).text(), QStringLiteral("OK   >>"));
        // The telephone, its caption and the link are filled but hidden.
        QCOMPARE(Child<QLabel>(about, QStringLiteral("phone")).text(),
                 MainTable().Message(QStringLiteral("strsPhone"), Language::Francais));
        // These checks run while the box itself is visible, so isHidden here means the control was
        // hidden on its own. QVERIFY2 prints the control's name on failure.
        for (const char *hidden : {"phone", "Label4", "spSkinLinkLabel1"})
            QVERIFY2(Child<QLabel>(about, QLatin1String(hidden)).isHidden(), hidden);
        QTest::mouseClick(&Child<QPushButton>(about, QStringLiteral("spSkinButton1")), Qt::LeftButton);
        QVERIFY(!about.isVisible());
        // Clicking OK accepts the box, so its result is 1 (QDialog::Accepted).
        QCOMPARE(about.result(), 1);
    }

    // The link opens the maker's site of the box's language, through the
    // program's web-page opener.
    void about_link_opens_the_makers_site()
    {
        QList<QUrl> opened;
        // SetWebPageOpener swaps the program-wide opener for a recorder and returns the previous
        // one. That one is put back before the final compare, which returns early if it fails.
        const TWebPageOpener previous = SetWebPageOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        TFormAPropos about;
        // Switching the box to English makes the link show the English strSocieteWeb address.
        about.Retranslate(Language::Anglais);
        auto &link = Child<QLabel>(about, QStringLiteral("spSkinLinkLabel1"));
        const QString site = MainTable().Message(QStringLiteral("strSocieteWeb"), Language::Anglais);
        QVERIFY(link.text().contains(site));
        // The href passed is "#", yet the recorder receives the site from the table, so the link
        // opens the table's address and not the activated href.
        emit link.linkActivated(QStringLiteral("#"));
        SetWebPageOpener(previous);
        QCOMPARE(opened, QList<QUrl>{QUrl(site)});
    }

    // One row per language. Dutch keeps "Version" while Italian says "Versione", so the version
    // label follows the table of each language.
    void windows_follow_the_language_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("waitingCaption");
        QTest::addColumn<QString>("closeButton");
        QTest::addColumn<QString>("versionLabel");
        QTest::newRow("English") << Language::Anglais << "Waiting" << "Close" << "Version 4.9.9.7";
        QTest::newRow("Italian") << Language::Italien << "Attesa" << "Chiudi" << "Versione 4.9.9.7";
        QTest::newRow("Dutch") << Language::Hollandais << "Even geduld" << "Sluiten" << "Version 4.9.9.7";
    }
    void windows_follow_the_language()
    {
        QFETCH(Language, language);
        QFETCH(QString, waitingCaption);
        QFETCH(QString, closeButton);
        QFETCH(QString, versionLabel);
        TFormEnCours waiting;
        waiting.Retranslate(language);
        QCOMPARE(waiting.windowTitle(), waitingCaption);
        TFLog log;
        log.Retranslate(language);
        QCOMPARE(Child<QPushButton>(log, QStringLiteral("spSkinButton1")).text(), closeButton);
        // The name keeps the program's name after a switch of language.
        TFormAPropos about;
        // Retranslate comes before ShowAbout, so the name and version labels are checked after
        // both the language switch and the filling done on showing.
        about.Retranslate(language);
        about.ShowAbout();
        QCOMPARE(Child<QLabel>(about, QStringLiteral("Label1")).text(), QStringLiteral("talvo Explorer"));
        QCOMPARE(Child<QLabel>(about, QStringLiteral("LabelVersion")).text(), versionLabel);
    }

    // Every caption key names a control, in all six languages.
    void tables_fit_their_windows()
    {
        TFormEnCours waiting;
        TFLog log;
        TFormAPropos about;
        // Each window is paired with its own translation table, so a key that belongs to another
        // window counts as a problem.
        const std::pair<QWidget *, const TranslationTable *> windows[] = {
            {&waiting, &EnCoursFormTable()}, {&log, &LogFormTable()}, {&about, &AProposFormTable()}};
        for (const auto &[window, table] : windows) {
            const QStringList problems = testing_support::TableProblems(*window, *table);
            // The problem list is joined into one failure message, so a single failure names every
            // mismatch at once.
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        }
    }

};

// QTEST_MAIN builds main(): it creates the application object and runs every private slot in
// order. The .moc include is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(InfoWindowsTest)
#include "info_windows_test.moc"
