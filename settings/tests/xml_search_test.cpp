/*
 * Tests of searching parsed XML replies. FindXmlNode matches a name with letter case ignored and
 * returns an attribute or an element. HasXmlElement looks for elements only. ParseReply refuses
 * documents nested past kReplyDepthLimit. Describe turns a found node into "element:" or
 * "attribute:" plus its text, so each table row compares a single string.
 */
#include "xml/xml_search.h"

#include "qstring_printer.h"

#include <QDomDocument>

#include <gtest/gtest.h>

namespace talvo {
namespace {

QDomDocument Parse(const char *xml)
{
    QDomDocument document;
    // A parse error is recorded as a test failure, but the document is still returned.
    EXPECT_TRUE(bool(document.setContent(QByteArray(xml))));
    return document;
}

struct SearchCase {
    const char *xml;
    const char *name;
    // Empty: nothing found. Otherwise "element:" or "attribute:" and the value.
    const char *expected;
};

// A null node, meaning nothing was found, gives an empty string to match an empty expected value.
QString Describe(const QDomNode &node)
{
    if (node.isNull()) {
        return {};
    }
    if (node.isAttr()) {
        return QStringLiteral("attribute:") + node.nodeValue();
    }
    return QStringLiteral("element:") + node.toElement().text();
}

TEST(FindXmlNode, Table)
{
    // The rows show the rules. Case is ignored for ASCII letters, but É does not match é. An
    // element counts only when it holds text, so an empty errno and an errno holding a child
    // element are passed over. An attribute counts even when its value is empty. The first match
    // in document order wins. Text inside attribute values is never taken as a name, and prefixed
    // names such as x:errno are matched whole.
    const SearchCase rows[] = {
        {"<reply><errno>1</errno></reply>", "ERRNO", "element:1"},
        {"<reply errno='7'><errno>1</errno></reply>", "errno", "attribute:7"},
        {"<reply><a errno='7'/><errno>1</errno></reply>", "errno", "attribute:7"},
        {"<reply><errno><code>2</code></errno><b errno='3'/></reply>", "errno", "attribute:3"},
        {"<reply><x><y><server>sftp9</server></y></x></reply>", "Server", "element:sftp9"},
        {"<reply><errno/></reply>", "errno", ""},
        {"<reply><other>1</other></reply>", "errno", ""},
        {"<reply><ÉRRNO>1</ÉRRNO></reply>", "érrno", ""},
        // Values holding quotes, blanks, markup, line breaks or what looks
        // like another attribute hide no attribute name and make none up.
        {"<reply a='x&quot; errno=&quot;9' errno='7'/>", "errno", "attribute:7"},
        {"<reply b=' errno='><errno>2</errno></reply>", "errno", "element:2"},
        {"<reply a='&#10;&#9;&lt;b errno=\"1\"&gt;&amp;' Errno=''/>", "ERRNO", "attribute:"},
        {"<reply a=\"it's\" b='  ' x:errno='3' a-b.c_d='4'/>", "A-B.C_D", "attribute:4"},
        {"<reply a=\"it's\" b='  ' x:errno='3' a-b.c_d='4'/>", "X:ERRNO", "attribute:3"},
        {"<reply a='errno' b='1'><errno>2</errno></reply>", "errno", "element:2"},
    };
    for (const SearchCase &row : rows) {
        const QDomDocument document = Parse(row.xml);
        EXPECT_EQ(Describe(FindXmlNode(document.documentElement(), QString::fromUtf8(row.name))),
                  QString::fromUtf8(row.expected))
            << row.xml;
    }
}

// One element with thousands of attributes: each is found by its name in
// any letter case, and a child comes after all of them.
TEST(FindXmlNode, FindsEachOfThousandsOfAttributes)
{
    constexpr int kAttributes = 5000;
    QByteArray xml = "<reply";
    for (int i = 0; i < kAttributes; ++i) {
        xml += " a" + QByteArray::number(i) + "='v" + QByteArray::number(i) + "'";
    }
    // The child comes after all 5000 attributes, so finding SERVEUR means the search went past
    // every one of them. a5000 is one past the last attribute.
    xml += "><serveur>sftp1</serveur></reply>";
    const QDomDocument document = Parse(xml.constData());
    const struct {
        const char *name;
        const char *expected;
    } rows[] = {
        {"a0", "attribute:v0"},
        {"A2718", "attribute:v2718"},
        {"a4999", "attribute:v4999"},
        {"SERVEUR", "element:sftp1"},
        {"a5000", ""},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(Describe(FindXmlNode(document, QString::fromUtf8(row.name))),
                  QString::fromUtf8(row.expected))
            << row.name;
    }
}

// An element counts whatever it holds; an attribute of the name does not.
TEST(HasXmlElement, Table)
{
    const struct {
        const char *xml;
        const char *name;
        bool present;
    } rows[] = {
        {"<reply><etat/></reply>", "etat", true},
        {"<reply><x><ETAT></ETAT></x></reply>", "Etat", true},
        {"<reply><etat><code>1</code></etat></reply>", "etat", true},
        {"<reply etat='AC'><serveur>s</serveur></reply>", "etat", false},
        {"<reply><serveur>etat</serveur></reply>", "etat", false},
    };
    // In the last row, "etat" appears only as element text, and text never counts as a name.
    for (const auto &row : rows) {
        const QDomDocument document = Parse(row.xml);
        EXPECT_EQ(HasXmlElement(document, QString::fromUtf8(row.name)), row.present) << row.xml;
    }
}

QByteArray Nested(int depth)
{
    // The errno element sits under depth levels of <a>, so Nested(kReplyDepthLimit - 1) puts it
    // exactly at the limit.
    return QByteArray("<a>").repeated(depth) + "<errno>1</errno>" + QByteArray("</a>").repeated(depth);
}

TEST(ParseReply, RefusesRepliesNestedDeeperThanTheLimit)
{
    const struct {
        QByteArray reply;
        bool parsed;
        const char *why;
    } cases[] = {
        {Nested(kReplyDepthLimit - 1), true, "the errno element at the limit"},
        {Nested(kReplyDepthLimit), false, "one level more"},
        {Nested(200000), false, "deeper than the parser could take in reasonable time"},
        {"<a><b></a>", false, "not XML"},
    };
    // Each case is parsed twice: from bytes with a message and from text without one. The message
    // is empty exactly when parsing succeeds. After a refusal, the byte-parsed document holds no
    // errno.
    for (const auto &c : cases) {
        QDomDocument fromBytes;
        QDomDocument fromText;
        QString message;
        EXPECT_EQ(ParseReply(fromBytes, c.reply, &message), c.parsed) << c.why;
        EXPECT_EQ(message.isEmpty(), c.parsed) << c.why;
        EXPECT_EQ(ParseReply(fromText, QString::fromUtf8(c.reply)), c.parsed) << c.why;
        EXPECT_EQ(FindXmlNode(fromBytes, QStringLiteral("errno")).isNull(), !c.parsed) << c.why;
    }
}

} // namespace
} // namespace talvo
