/*
 * Tests the form encoding used by the lookup request. Each field is written as &name=value, with
 * every UTF-8 byte except ASCII letters, digits and -._~ percent-encoded. The lookup body holds
 * login, key and source in that order.
 */
#include "lookup/server_lookup.h"
#include "lookup/web_form.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace talvo {
namespace {

TEST(FormField, PercentEncodesEverythingButUnreservedCharacters)
{
    const struct {
        const char *value; // UTF-8
        const char *expected;
    } cases[] = {
        {"jean.dupont-2_x~", "&login=jean.dupont-2_x~"},
        {"a&b=c d+e", "&login=a%26b%3Dc%20d%2Be"},
        {"jean@exemple.fr", "&login=jean%40exemple.fr"},
        {"é/%", "&login=%C3%A9%2F%25"},
        {"", "&login="},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FormField("login", QString::fromUtf8(c.value)), QByteArray(c.expected)) << c.value;
    }
}

TEST(LookupFormBody, HoldsTheThreeFieldsInOrder)
{
    // The login text imitates an extra key field. Once encoded, it cannot add a second key item to
    // the form.
    const QByteArray body = LookupFormBody(u"a&key=forged"_s, u"TALVOEXP"_s);
    EXPECT_EQ(body, "&login=a%26key%3Dforged&key=TALVOEXP&source=logiciel");
    const QUrlQuery form(QString::fromLatin1(body));
    EXPECT_EQ(form.queryItemValue(u"login"_s, QUrl::FullyDecoded), u"a&key=forged"_s);
    EXPECT_EQ(form.allQueryItemValues(u"key"_s), QStringList{u"TALVOEXP"_s});
}

} // namespace
} // namespace talvo
