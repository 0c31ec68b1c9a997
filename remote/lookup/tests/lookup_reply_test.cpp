// Reading the service's replies, without the network: the clean-up of a
// browser's XML view and each kind of reply.
#include "lookup/lookup_reply.h"

#include "catalogue/global_messages.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace talvo {
namespace {

// The cases give the expected clean-up. A header line before the markup goes. A "- " mark at the
// start of a line goes while its indent stays, but " - " inside a line stays. CRLF becomes LF, and
// the last line break is dropped. Text without markup gives an empty string.
TEST(XmlFromReplyText, DropsTheBrowserViewsHeaderAndMarksOnly)
{
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"Header of the view\n- <reponse>\n  <serveur>sftp7</serveur>\n  </reponse>",
         "<reponse>\n  <serveur>sftp7</serveur>\n  </reponse>"},
        {"Header\r\n  - <a>\r\n  - <b>x - <c/></b>\r\n  </a>\r\n", "  <a>\n  <b>x - <c/></b>\n  </a>"},
        {"<reponse><etat>AC</etat></reponse>", "<reponse><etat>AC</etat></reponse>"},
        {"<?xml version=\"1.0\"?>\n<reponse/>\n", "<?xml version=\"1.0\"?>\n<reponse/>"},
        {"only a header", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(XmlFromReplyText(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
    }
}

// One reply text and the outcome expected from it.
struct ReplyCase {
    const char *name;
    const char *text;
    LookupResult result;
    const char *errorText; // UTF-8
    const char *server;
    const char *accountState; // nullptr: the reply has no "etat"
};

// Makes a failing parameter print by its name.
void PrintTo(const ReplyCase &c, std::ostream *out)
{
    *out << c.name;
}

class ReadLookupReplyTest : public ::testing::TestWithParam<ReplyCase> {
protected:
    // French strings are loaded so that the expected error texts match the French catalogue.
    void SetUp() override { UpdateStrings(Language::Francais); }
};

// Each row is read with no network, and every field of the outcome is compared.
TEST_P(ReadLookupReplyTest, GivesTheOutcome)
{
    const ReplyCase &c = GetParam();
    const LookupOutcome outcome = ReadLookupReply(QString::fromUtf8(c.text));
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.errorText, QString::fromUtf8(c.errorText));
    EXPECT_EQ(outcome.server, QString::fromUtf8(c.server));
    // A null accountState expects no value at all, which differs from a state that is present but
    // empty.
    if (c.accountState)
        EXPECT_EQ(outcome.accountState, QString::fromUtf8(c.accountState));
    else
        EXPECT_FALSE(outcome.accountState.has_value());
}

// An errno attribute beats a serveur element, leaving the server empty. Errno is trimmed before
// use. A non-numeric errno is a service error carrying lastErrorComment. An empty etat element or
// attribute still gives a present, empty state. A lone line break is no reply. The lambda names
// each instance after its name field.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReadLookupReplyTest,
    ::testing::Values(ReplyCase{"FieldsAnywhere", "<r><a><serveur>sftp3.x</serveur></a><b etat=\"AC\"/></r>",
                                LookupResult::Answered, "", "sftp3.x", "AC"},
                      ReplyCase{"NamesIgnoreLetterCase", "<r><SERVEUR>sftp3</SERVEUR><Etat>SU</Etat></r>",
                                LookupResult::Answered, "", "sftp3", "SU"},
                      ReplyCase{"ErrnoAsAttribute", "<r errno=\"1\"><serveur>sftp3</serveur></r>",
                                LookupResult::BadLogin, "Identifiants de connexion erronés", "", nullptr},
                      ReplyCase{"ErrnoWithBlanks", "<r><errno> 2 </errno></r>", LookupResult::BadKey,
                                "Mauvaise clée", "", nullptr},
                      ReplyCase{"ErrnoNotANumber",
                                "<r><errno>x</errno><lastErrorComment>Non</lastErrorComment></r>",
                                LookupResult::ServiceError, "Non", "", nullptr},
                      ReplyCase{"EmptyElementsAreNotFound", "<r><serveur/><etat></etat></r>",
                                LookupResult::Answered, "", "", ""},
                      ReplyCase{"StateWithoutText", "<r><serveur>sftp3</serveur><etat/></r>",
                                LookupResult::Answered, "", "sftp3", ""},
                      ReplyCase{"StateAsEmptyAttribute", "<r etat=\"\"><serveur>sftp3</serveur></r>",
                                LookupResult::Answered, "", "sftp3", ""},
                      ReplyCase{"NoState", "<r><serveur>sftp3</serveur></r>", LookupResult::Answered, "",
                                "sftp3", nullptr},
                      ReplyCase{"NoLine", "\n", LookupResult::NoReply, "", "", nullptr}),
    [](const ::testing::TestParamInfo<ReplyCase> &info) { return std::string(info.param.name); });

// Text that is not XML ends as MalformedReply, with the catalogue's malformed-XML message, then ":
// ", then the parser's own message; so the text must be longer than the prefix.
TEST_F(ReadLookupReplyTest, ANonXmlReplyGivesTheParsersMessage)
{
    const LookupOutcome outcome = ReadLookupReply(u"<html><body>Erreur"_s);
    EXPECT_EQ(outcome.result, LookupResult::MalformedReply);
    const QString prefix = Messages()->strsXMLMalForme + u": "_s;
    EXPECT_TRUE(outcome.errorText.startsWith(prefix)) << outcome.errorText.toStdString();
    EXPECT_GT(outcome.errorText.size(), prefix.size());
}

TEST_F(ReadLookupReplyTest, AReplyNestedDeeperThanRepliesGoIsMalformed)
{
    // Three hundred nested levels must fail to parse instead of yielding the serveur inside,
    // leaving the server empty.
    const QString nested = u"<a>"_s.repeated(300) + u"<serveur>sftp3</serveur>"_s + u"</a>"_s.repeated(300);
    const LookupOutcome outcome = ReadLookupReply(nested);
    EXPECT_EQ(outcome.result, LookupResult::MalformedReply);
    EXPECT_TRUE(outcome.server.isEmpty());
}

} // namespace
} // namespace talvo
