// The date-filter dialog: which choice lets the dates be edited, its modal
// results, what it keeps between uses, and its texts in another language.
#include "dialogs/filter_dates_form.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QTest>
#include <QTimer>

using namespace talvo;

namespace {

// Finds the radio item by the object name the dialog gives it, "radiogroupe" followed by the
// index.
QAbstractButton &Item(TFFiltreDates &dialog, int index)
{
    return *dialog.findChild<QAbstractButton *>(QStringLiteral("radiogroupe%1").arg(index));
}

QDateEdit &Edit(TFFiltreDates &dialog, const char *name)
{
    return *dialog.findChild<QDateEdit *>(QLatin1String(name));
}

// Clicks the named button once the modal dialog shows, and runs it.
int ExecAndClick(TFFiltreDates &dialog, const QString &button)
{
    // A zero-delay timer fires once exec's event loop runs, so the click lands while the dialog is
    // modal. The button name is copied into the lambda.
    QTimer::singleShot(0, &dialog,
                       [&dialog, button] { dialog.findChild<QAbstractButton *>(button)->click(); });
    return dialog.exec();
}

} // namespace

class FilterDatesFormTest : public QObject {
    Q_OBJECT
private slots:
    // One row per item; only the custom range, index 4, has editable dates.
    void onlyTheCustomRangeEditsDates_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("editable");
        QTest::newRow("Je l'ignore") << 0 << false;
        QTest::newRow("Semaine précédente") << 1 << false;
        QTest::newRow("Mois précédent") << 2 << false;
        QTest::newRow("Année précédente") << 3 << false;
        QTest::newRow("Spécifier les dates") << 4 << true;
    }

    void onlyTheCustomRangeEditsDates()
    {
        QFETCH(int, item);
        QFETCH(bool, editable);
        TFFiltreDates dialog;
        // Choosing the custom item first gives the edits real dates. Choosing the item under test
        // then checks that leaving it blanks them, or that choosing it again keeps them.
        Item(dialog, 4).click();
        Item(dialog, item).click();
        QCOMPARE(dialog.ItemIndex(), item);
        for (const char *name : {"dateDebut", "dateFin"}) {
            QDateEdit &edit = Edit(dialog, name);
            QCOMPARE(edit.isEnabled(), editable);
            // A disabled edit is emptied; an enabled one holds a real date.
            QCOMPARE(edit.text().trimmed().isEmpty(), !editable);
        }
    }

    // A fresh dialog is on item 0 with disabled, blank edits.
    void startsIgnoringWithBlankDates()
    {
        TFFiltreDates dialog;
        QCOMPARE(dialog.ItemIndex(), 0);
        QVERIFY(Item(dialog, 0).isChecked());
        QVERIFY(!Edit(dialog, "dateDebut").isEnabled());
        QVERIFY(Edit(dialog, "dateFin").text().trimmed().isEmpty());
    }

    void buttonsGiveTheirModalResults_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << QStringLiteral("OKBtn") << TFFiltreDates::kResultOk;
        QTest::newRow("Annuler") << QStringLiteral("CancelBtn") << TFFiltreDates::kResultCancel;
    }

    // Each button must end exec with its own constant rather than Qt's Accepted or Rejected.
    void buttonsGiveTheirModalResults()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        TFFiltreDates dialog;
        QCOMPARE(ExecAndClick(dialog, button), result);
    }

    // Escape goes through the reject override, so exec returns kResultCancel and not 0.
    void escapeCancels()
    {
        TFFiltreDates dialog;
        QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
        QCOMPARE(dialog.exec(), TFFiltreDates::kResultCancel);
    }

    // The same dialog is run twice without being reset, so the second run must reopen on the
    // custom item with the dates set before the first.
    void keepsTheLastChoiceAndDatesBetweenUses()
    {
        TFFiltreDates dialog;
        Item(dialog, 4).click();
        // The dates can be set only after item 4 has been chosen, which also enables the edits.
        Edit(dialog, "dateDebut").setDate(QDate(2025, 3, 4));
        Edit(dialog, "dateFin").setDate(QDate(2025, 3, 6));
        QCOMPARE(ExecAndClick(dialog, QStringLiteral("OKBtn")), TFFiltreDates::kResultOk);
        QCOMPARE(ExecAndClick(dialog, QStringLiteral("OKBtn")), TFFiltreDates::kResultOk);
        QCOMPARE(dialog.ItemIndex(), 4);
        QCOMPARE(dialog.DateFrom(), QDate(2025, 3, 4));
        QCOMPARE(dialog.DateTo(), QDate(2025, 3, 6));
    }

    // French texts at construction, English after Retranslate, checked on the title, a radio item
    // and a button.
    void followsTheLanguage()
    {
        TFFiltreDates dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Filtre"));
        QCOMPARE(Item(dialog, 1).text(), QStringLiteral("Semaine précédente"));
        dialog.Retranslate(Language::Anglais);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Filter"));
        QCOMPARE(Item(dialog, 1).text(), QStringLiteral("Previous week"));
        QCOMPARE(dialog.findChild<QAbstractButton *>(QStringLiteral("CancelBtn"))->text(),
                 QStringLiteral("Cancel"));
    }
};

// QTEST_MAIN creates the application object the widgets need and runs every private slot as a
// test.
QTEST_MAIN(FilterDatesFormTest)
#include "filter_dates_form_test.moc"
