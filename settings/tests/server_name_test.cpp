/*
 * Tests ServerNaming, which turns a server name into the form kept in settings, the address to
 * connect to and the form shown, all relative to a domain that defaults to the edition's own.
 */
#include "edition/server_name.h"

#include "printers/qstring_printer.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(ServerNaming, FirstLabelWithADomainTheWholeNameWithout)
{
    // With a domain, the stored form is the first label and the address is that label plus the
    // domain, even for an IP address; the shown form drops only the domain, matched without regard
    // to case and repeated copies included. With an empty domain all three keep the name whole.
    const struct {
        const char *domain;
        const char *name;
        const char *stored;   // Stored(name)
        const char *address;  // Address(name)
        const char *shown;    // WithoutSuffix(name)
    } cases[] = {
        {"talvo.example", "sftp12", "sftp12", "sftp12.talvo.example", "sftp12"},
        {"talvo.example", "sftp12.talvo.example", "sftp12", "sftp12.talvo.example", "sftp12"},
        {"talvo.example", "sftp12.a.b", "sftp12", "sftp12.talvo.example", "sftp12.a.b"},
        {"talvo.example", "", "", ".talvo.example", ""},
        {"talvo.example", "S1.TALVO.EXAMPLE.talvo.Example", "S1", "S1.talvo.example", "S1"},
        {"talvo.example", "127.0.0.1", "127", "127.talvo.example", "127.0.0.1"},
        {"", "127.0.0.1", "127.0.0.1", "127.0.0.1", "127.0.0.1"},
        {"", "sftp12.talvo.example", "sftp12.talvo.example", "sftp12.talvo.example", "sftp12.talvo.example"},
        {"", "", "", "", ""},
        {"autre.net", "sftp12.talvo.example", "sftp12", "sftp12.autre.net", "sftp12.talvo.example"},
    };
    for (const auto &c : cases) {
        const ServerNaming naming{QString::fromLatin1(c.domain)};
        const QString name = QString::fromLatin1(c.name);
        // The trace names the domain and name of a failing case.
        SCOPED_TRACE(std::string("domain \"") + c.domain + "\", name \"" + c.name + "\"");
        EXPECT_EQ(naming.Stored(name), QString::fromLatin1(c.stored));
        EXPECT_EQ(naming.Address(name), QString::fromLatin1(c.address));
        EXPECT_EQ(naming.WithoutSuffix(name), QString::fromLatin1(c.shown));
    }
}

TEST(ServerNaming, TheEditionsDomainIsTheDefault)
{
    EXPECT_EQ(ServerNaming().Domain(), QStringLiteral("talvo.example"));
}

} // namespace
} // namespace talvo
