// The protection password on every way back to a hidden window: "Agrandir",
// the shared ShowHiddenWindow and the settings command of the notification
// menu. A wrong answer or a cancel leaves the window hidden.
#include "shell_fixture.h"

#include "options/options_dialog.h"
#include "shell/form_sftp.h"

#include <QAction>
#include <QTest>

using namespace talvo;
using namespace talvo::testing_support;

namespace {

// Answers the protection question: `typed`, or a cancel when it is invalid.
struct TProtectionAnswer {
    // An invalid QVariant stands for a cancel; any valid one, even an empty string, is returned as
    // typed.
    QVariant typed;
    // Counts each question, so tests can check that the question was put exactly once or not at
    // all.
    int asked = 0;

    TPasswordQuestion Question()
    {
        // Captures this, so typed and asked are read at each call and must still exist whenever
        // the window asks.
        return [this]() -> std::optional<QString> {
            ++asked;
            if (!typed.isValid())
                return std::nullopt;
            return typed.toString();
        };
    }
};

// Shared calls ShowHiddenWindow and checks its result; Agrandir triggers the reduce menu action,
// whose outcome shows only through the window's state.
enum class TShowPath { Shared, Agrandir };

} // namespace

// Registers the enum with the meta-type system so QTest columns and QFETCH can carry it.
Q_DECLARE_METATYPE(TShowPath)

class ProtectionTest : public QObject {
    Q_OBJECT
private slots:
    void showingAsksFirst_data()
    {
        QTest::addColumn<TShowPath>("path");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QVariant>("typed"); // invalid: cancelled
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("shown");
        // Each path gets the same five rows. With nothing stored, no question is asked and the
        // window shows. Otherwise one question is asked and only the exact stored text shows the
        // window: "Secret" differs only in case and still fails, as does an empty answer.
        for (const auto &[path, name] : {std::pair{TShowPath::Shared, "shared"}, {TShowPath::Agrandir, "Agrandir"}}) {
            const QByteArray prefix = QByteArray(name) + ": ";
            QTest::newRow(prefix + "none stored") << path << "" << QVariant() << 0 << true;
            QTest::newRow(prefix + "right") << path << "secret" << QVariant(QStringLiteral("secret")) << 1 << true;
            QTest::newRow(prefix + "wrong") << path << "secret" << QVariant(QStringLiteral("Secret")) << 1 << false;
            QTest::newRow(prefix + "empty") << path << "secret" << QVariant(QString()) << 1 << false;
            QTest::newRow(prefix + "cancelled") << path << "secret" << QVariant() << 1 << false;
        }
    }

    void showingAsksFirst()
    {
        QFETCH(TShowPath, path);
        QFETCH(QString, stored);
        QFETCH(QVariant, typed);
        QFETCH(int, asked);
        QFETCH(bool, shown);
        TShellFixture fixture;
        // The -min argument starts the window hidden, and QTRY_VERIFY waits for that before the
        // test goes on.
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer"), QStringLiteral("-min")});
        TProtectionAnswer answer{typed};
        window.SetProtectionQuestion(answer.Question());
        window.show();
        QTRY_VERIFY(!window.Shown());
        // The password is stored only once the window is hidden, so the start itself is never
        // asked and the question comes from the way back.
        fixture.settings->Set_motdepasseglobal(stored);

        if (path == TShowPath::Shared)
            QCOMPARE(window.ShowHiddenWindow(), shown);
        else
            window.Menus().reduce->trigger();
        QCOMPARE(answer.asked, asked);
        QCOMPARE(window.Shown(), shown);
        QCOMPARE(window.isMinimized(), !shown);
        // The reduce action's label follows the state: "Réduire" while shown, "Agrandir" while
        // hidden.
        QCOMPARE(window.Menus().reduce->text(), shown ? QStringLiteral("Réduire") : QStringLiteral("Agrandir"));
    }

    // "Paramètres" of the notification menu opens the settings dialog of a
    // hidden window only after the protection password.
    void settingsWhileHiddenAsksFirst_data()
    {
        QTest::addColumn<QVariant>("typed"); // invalid: cancelled
        QTest::addColumn<bool>("opened");
        QTest::newRow("right") << QVariant(QStringLiteral("secret")) << true;
        // A trailing space is enough to make the answer wrong, since the match is exact.
        QTest::newRow("wrong") << QVariant(QStringLiteral("secret ")) << false;
        QTest::newRow("cancelled") << QVariant() << false;
    }

    void settingsWhileHiddenAsksFirst()
    {
        QFETCH(QVariant, typed);
        QFETCH(bool, opened);
        TShellFixture fixture;
        fixture.settings->Set_motdepasseglobal(QStringLiteral("secret"));
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer"), QStringLiteral("-min")});
        TProtectionAnswer answer{typed};
        window.SetProtectionQuestion(answer.Question());
        window.show();
        QTRY_VERIFY(!window.Shown());
        window.Menus().notificationSettings->trigger();
        QCOMPARE(answer.asked, 1);
        QCOMPARE(window.OptionsDialog().isVisible(), opened);
        // Whatever the answer, the settings command never brings the main window back.
        QVERIFY(!window.Shown());
    }

    // Asking is for the way back only: a shown window stays and hides unasked.
    void aShownWindowIsNotAsked()
    {
        TShellFixture fixture;
        fixture.settings->Set_motdepasseglobal(QStringLiteral("secret"));
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer"), QStringLiteral("-min")});
        TProtectionAnswer answer{QStringLiteral("secret")};
        window.SetProtectionQuestion(answer.Question());
        window.show();
        QTRY_VERIFY(!window.Shown());
        QVERIFY(window.ShowHiddenWindow());
        QCOMPARE(answer.asked, 1);
        // The second call on an already shown window and the hide through reduce ask nothing, so
        // the count stays at 1.
        QVERIFY(window.ShowHiddenWindow());
        window.Menus().reduce->trigger();
        QVERIFY(!window.Shown());
        QCOMPARE(answer.asked, 1);
    }
};

QTEST_MAIN(ProtectionTest)
#include "protection_test.moc"
