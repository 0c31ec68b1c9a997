/*
 * Checks that a server name found by lookup is written, moved onto the talvo.example domain, into
 * the working settings and into every account whose login equals the settings' login.
 */
#include "lookup/server_store.h"

#include "lookup_test_documents.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace talvo {
namespace {

using testing_support::Accounts;
using testing_support::WorkingSettings;

TEST(StoreLookedUpServer, GoesToTheSettingsAndEveryAccountOfTheSameLogin)
{
    const IXMLConfigType config = WorkingSettings(u"jean@exemple.fr"_s, u"sftp1"_s);
    const IXMLConfMultType accounts = Accounts({{u"jean@exemple.fr"_s, u"sftp1"_s},
                                                {u"Jean@exemple.fr"_s, u"sftp2"_s},
                                                {u"paul@exemple.fr"_s, u"sftp3"_s},
                                                {u"jean@exemple.fr"_s, u"sftp4"_s}});

    StoreLookedUpServer(u"sftp12.ailleurs.net"_s, *config, *accounts);

    EXPECT_EQ(config->Get_server(), u"sftp12.talvo.example"_s);
    const TXMLUsersType users = accounts->Get_Users();
    // Only indices 0 and 3 carry the login exactly. Index 1 differs only by a capital J and keeps
    // sftp2, so the match is case-sensitive. The looked-up host sftp12.ailleurs.net is stored as
    // sftp12.talvo.example, keeping only its first label.
    const QString expected[] = {u"sftp12.talvo.example"_s, u"sftp2.talvo.example"_s, u"sftp3.talvo.example"_s,
                                u"sftp12.talvo.example"_s};
    ASSERT_EQ(users.Count(), 4);
    for (int i = 0; i < users.Count(); ++i) {
        EXPECT_EQ(users.Get_User(i).Get_server(), expected[i]) << i;
    }
}

} // namespace
} // namespace talvo
