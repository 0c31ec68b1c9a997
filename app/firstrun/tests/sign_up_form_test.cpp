// The sign-up form against the fake of the service's web interface: the
// checks made before anything is posted, the body that is posted, and what
// each kind of reply shows and stores.
#include "fake_sign_up_page.h"
#include "firstrun_harness.h"
#include "table_coverage.h"

#include "firstrun/firstrun_tables.h"

#include "catalogue/global_messages.h"
#include "translation/web_page.h"
#include "translation/window_tables.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

using namespace talvo;
using namespace talvo::testing_support;

// Registers the enum so QTest data columns can hold it.
Q_DECLARE_METATYPE(talvo::testing_support::SignUpReplyKind)

namespace {

// Bounds only: every wait ends on the awaited answer.
constexpr int kAnswerWaitMs = 30000;

struct TTyped {
    QString password;
    QString email;
    // This defaults to true, so kGood also accepts the conditions.
    bool accepted = true;
};

void Type(const TFirstRunHarness &harness, const TTyped &typed)
{
    // The "&" in the name and the "+" and spaces in the phone number are what the post test checks
    // survive form encoding.
    harness.FormField("nom").setText(QStringLiteral("Dupont & fils"));
    harness.FormField("prenom").setText(QStringLiteral("Jean"));
    harness.FormField("email").setText(typed.email);
    harness.FormField("tel").setText(QStringLiteral("+33 1 02"));
    harness.FormField("mdp1").setText(typed.password);
    harness.signUp->findChild<QCheckBox *>(QStringLiteral("CheckAccepte"))->setChecked(typed.accepted);
}

const TTyped kGood{QStringLiteral("abc123"), QStringLiteral("jean@exemple.fr")};

bool OkEnabled(const TFirstRunHarness &harness)
{
    // OK is disabled while a post is pending and enabled again once its reply is handled.
    return harness.signUp->findChild<QPushButton *>(QStringLiteral("ButtonOK"))->isEnabled();
}

} // namespace

class SignUpFormTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { UpdateStrings(Language::Francais); }

    void the_table_fits_the_form()
    {
        TFirstRunHarness harness;
        QCOMPARE(TableProblems(*harness.signUp, SignUpTable()), QStringList{});
        // Retranslating to English must change the title, which shows the table drives the texts.
        harness.signUp->Retranslate(Language::Anglais);
        QCOMPARE(harness.signUp->windowTitle(), QStringLiteral("Account creation"));
    }

    void input_refused_before_any_post_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        // The row order shows the order of the checks: the conditions first, then the password
        // length, which wins even with a bad e-mail, then the e-mail, which needs both "@" and
        // ".".
        QTest::newRow("conditions not accepted") << kGood.password << kGood.email << false
                                                 << Messages()->strsCondVente;
        QTest::newRow("5-character password, before the e-mail")
            << QStringLiteral("abc12") << QStringLiteral("pas une adresse") << true << Messages()->strsLongeurMin;
        QTest::newRow("@ without .") << kGood.password << QStringLiteral("jean@exemple") << true
                                     << Messages()->strsBadMail;
        QTest::newRow(". without @") << kGood.password << QStringLiteral("jean.exemple.fr") << true
                                     << Messages()->strsBadMail;
    }
    void input_refused_before_any_post()
    {
        QFETCH(QString, password);
        QFETCH(QString, email);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        TFirstRunHarness harness;
        harness.signUp->show();
        Type(harness, {password, email, accepted});
        harness.ClickForm("ButtonOK");
        QCOMPARE(harness.user.Texts(), QStringList{message});
        // A refused input shows one message, leaves OK enabled, and sends no request to the fake.
        QVERIFY(OkEnabled(harness));
        QVERIFY(harness.web.Requests().empty());
    }

    void the_post_holds_every_field_encoded()
    {
        TFirstRunHarness harness;
        // A Failed reply is enough here, since only the body that was posted is checked.
        harness.web.SetPostAnswerFor(kSignUpPath, SignUpAnswer(SignUpReplyKind::Failed));
        harness.signUp->show();
        Type(harness, kGood);
        harness.ClickForm("ButtonOK");
        QVERIFY(!OkEnabled(harness));
        QTRY_COMPARE_WITH_TIMEOUT(harness.user.asked.size(), std::size_t{1}, kAnswerWaitMs);
        const auto &post = harness.web.Requests().back();
        QCOMPARE(post.method, QByteArray("POST"));
        QCOMPARE(post.path, QByteArray(kSignUpPath));
        QCOMPARE(post.contentType, QByteArray("application/x-www-form-urlencoded"));
        // The body is parsed as a query, so each field is compared fully decoded.
        const QUrlQuery form(QString::fromLatin1(post.body));
        QCOMPARE(form.queryItemValue(QStringLiteral("nom"), QUrl::FullyDecoded), QStringLiteral("Dupont & fils"));
        QCOMPARE(form.queryItemValue(QStringLiteral("tel"), QUrl::FullyDecoded), QStringLiteral("+33 1 02"));
        QCOMPARE(form.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), kGood.password);
        // The key must appear exactly once and equal the application key.
        QCOMPARE(form.allQueryItemValues(QStringLiteral("key")), QStringList{QString::fromLatin1(kApplicationKey)});
        QVERIFY(OkEnabled(harness));
    }

    void each_reply_kind_data()
    {
        QTest::addColumn<SignUpReplyKind>("kind");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("stored");
        const QString password = QStringLiteral("mdpNeuf7");
        QTest::newRow("created") << SignUpReplyKind::Created << password << Messages()->strsCreationSucces << true;
        // The password becomes the PIN too; both are kept as Windows-1252 text.
        QTest::newRow("created with a password that cannot be kept")
            << SignUpReplyKind::Created << QStringLiteral("пароль7") << UnsupportedCharacterText(Language::Francais)
            << false;
        QTest::newRow("errno 1") << SignUpReplyKind::MailTaken << password << Messages()->strsMailDejaExiste << false;
        QTest::newRow("errno 2") << SignUpReplyKind::Failed << password << Messages()->strsCreationFail << false;
        QTest::newRow("malformed") << SignUpReplyKind::Malformed << password
                                   << Messages()->strsXMLMalForme + QStringLiteral(": ") << false;
        QTest::newRow("no answer") << SignUpReplyKind::NoAnswer << password << Messages()->strsTempsDepasse << false;
    }
    void each_reply_kind()
    {
        QFETCH(SignUpReplyKind, kind);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(bool, stored);
        // Only the silent page waits for the time-out; the others answer first.
        const auto timeout = kind == SignUpReplyKind::NoAnswer ? std::chrono::milliseconds(500)
                                                               : std::chrono::milliseconds(kAnswerWaitMs);
        TFirstRunHarness harness({}, timeout);
        const TXMLConfigType &settings = *harness.fixture.settings;
        // The settings before the post are recorded, so a failed reply can be shown to leave them
        // unchanged.
        const QString loginBefore = settings.Get_login();
        const QString passwordBefore = settings.Get_motdepasseserveur();
        const QString pinBefore = settings.Get_motdepassecryptage();
        harness.web.SetPostAnswerFor(
            kSignUpPath,
            SignUpAnswer(kind, {QStringLiteral("nouveau@exemple.fr"), password, QStringLiteral("sftp9.talvo.example")}));
        harness.signUp->show();
        Type(harness, kGood);
        harness.ClickForm("ButtonOK");
        QTRY_COMPARE_WITH_TIMEOUT(harness.user.asked.size(), std::size_t{1}, kAnswerWaitMs);
        // startsWith is used because a malformed reply's message carries detail after the colon.
        QVERIFY2(harness.user.Texts().front().startsWith(message), qPrintable(harness.user.Texts().front()));
        QVERIFY(OkEnabled(harness));
        // The form hides only when the account is stored.
        QCOMPARE(harness.signUp->isVisible(), !stored);
        if (stored) {
            QCOMPARE(settings.Get_login(), QStringLiteral("nouveau@exemple.fr"));
            QCOMPARE(settings.Get_motdepasseserveur(), password);
            QCOMPARE(settings.Get_motdepassecryptage(), password);
            QCOMPARE(settings.Get_server(), QStringLiteral("sftp9.talvo.example"));
            return;
        }
        QCOMPARE(settings.Get_login(), loginBefore);
        QCOMPARE(settings.Get_motdepasseserveur(), passwordBefore);
        QCOMPARE(settings.Get_motdepassecryptage(), pinBefore);
    }

    void a_malformed_reply_clears_the_fields()
    {
        TFirstRunHarness harness;
        harness.web.SetPostAnswerFor(kSignUpPath, SignUpAnswer(SignUpReplyKind::Malformed));
        harness.signUp->show();
        Type(harness, kGood);
        harness.ClickForm("ButtonOK");
        QTRY_COMPARE_WITH_TIMEOUT(harness.user.asked.size(), std::size_t{1}, kAnswerWaitMs);
        // After a malformed reply, all five typed fields are cleared.
        for (const char *field : {"nom", "prenom", "email", "tel", "mdp1"})
            QVERIFY2(harness.FormField(field).text().isEmpty(), field);
    }

    void the_password_is_forgotten_once_the_form_is_hidden()
    {
        TFirstRunHarness harness;
        harness.signUp->show();
        Type(harness, kGood);
        // Closing clears only the password; the e-mail stays in place.
        harness.ClickForm("ButtonFermer");
        QVERIFY(!harness.signUp->isVisible());
        QVERIFY(harness.FormField("mdp1").text().isEmpty());
        QCOMPARE(harness.FormField("email").text(), kGood.email);
    }

    void the_password_takes_letters_and_digits_only()
    {
        TFirstRunHarness harness;
        harness.signUp->show();
        QTest::keyClicks(&harness.FormField("mdp1"), QStringLiteral("a1 B-2"));
        // An accented letter is dropped as well, along with the space and the dash.
        QTest::sendKeyEvent(QTest::Click, &harness.FormField("mdp1"), Qt::Key_Eacute, QStringLiteral("é"),
                            Qt::NoModifier);
        QCOMPARE(harness.FormField("mdp1").text(), QStringLiteral("a1B2"));
        QTest::keyClick(&harness.FormField("mdp1"), Qt::Key_Backspace);
        QCOMPARE(harness.FormField("mdp1").text(), QStringLiteral("a1B"));
    }

    void the_conditions_link_opens_the_catalogue_address()
    {
        std::vector<QUrl> opened;
        // A recording opener replaces the platform one, and the previous opener is put back before
        // any check, so a failing check leaves nothing installed.
        const TWebPageOpener platform = SetWebPageOpener([&opened](const QUrl &url) {
            opened.push_back(url);
            return true;
        });
        TFirstRunHarness harness;
        harness.signUp->show();
        harness.signUp->activateWindow();
        // The click on the label is sent only once the form is the active window.
        QTRY_VERIFY(harness.signUp->isActiveWindow());
        QTest::mouseClick(harness.signUp->findChild<QLabel *>(QStringLiteral("OnmoveLabel5")), Qt::LeftButton);
        SetWebPageOpener(platform);
        QCOMPARE(opened.size(), std::size_t{1});
        // Exactly one page opens, at the catalogue's conditions address.
        QCOMPARE(opened.front(), QUrl(Messages()->strsURLCondVente));
    }
};

QTEST_MAIN(SignUpFormTest)
#include "sign_up_form_test.moc"
