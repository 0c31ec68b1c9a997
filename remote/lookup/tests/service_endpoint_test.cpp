/*
 * Tests where ServiceEndpoint gets its lookup address and application key. It checks the built-in
 * values, then stored values in a RegistryStore that replace them one at a time, then stored
 * values that are not strings, which are ignored.
 */
#include "lookup/service_endpoint.h"

#include "registry/registry_store.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace talvo {
namespace {

TEST(ServiceEndpoint, BuiltInValues)
{
    const ServiceEndpoint endpoint = ServiceEndpoint::BuiltIn();
    EXPECT_EQ(endpoint.LookupAddress(), QUrl(u"https://www.talvo.example/api_check_server.php"_s));
    // The built-in key is checked only for its shape, eight ASCII letters, so the test depends on
    // no particular key.
    EXPECT_EQ(endpoint.applicationKey.size(), 8);
    for (const QChar c : endpoint.applicationKey) {
        EXPECT_TRUE(c.isLetter() && c.unicode() < 128) << endpoint.applicationKey.toStdString();
    }
}

TEST(ServiceEndpoint, TheStoreReplacesEachValueItHolds)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const RegistryStore store(folder.filePath(u"registry.ini"_s));

    // An empty store gives the built-in address.
    EXPECT_EQ(ServiceEndpoint::Load(store).LookupAddress(), ServiceEndpoint::BuiltIn().LookupAddress());

    ASSERT_TRUE(store.Write(u"Service/WebRoot"_s, u"https://127.0.0.1:8443/essai/"_s));
    ServiceEndpoint endpoint = ServiceEndpoint::Load(store);
    // The lookup address is api_check_server.php placed under the stored web root. The root's
    // trailing slash keeps the essai folder in the path.
    EXPECT_EQ(endpoint.LookupAddress(), QUrl(u"https://127.0.0.1:8443/essai/api_check_server.php"_s));
    // Writing only the web root leaves the key built-in, so each value falls back on its own.
    EXPECT_EQ(endpoint.applicationKey, ServiceEndpoint::BuiltIn().applicationKey);

    ASSERT_TRUE(store.Write(u"Secrets/WebApplicationKey"_s, u"AUTRECLE"_s));
    EXPECT_EQ(ServiceEndpoint::Load(store).applicationKey, u"AUTRECLE"_s);
}

TEST(ServiceEndpoint, AValueThatIsNotAStringLeavesTheBuiltInOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(u"registry.ini"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // These lines use the ini form of a byte array and of a variant rather than plain text. The
    // test expects Load to keep the built-in value for both.
    file.write("[Service]\nWebRoot=@ByteArray(https://elsewhere/)\n"
               "[Secrets]\nWebApplicationKey=@Variant(\\0\\0\\0\\x7f)\n");
    file.close();

    const ServiceEndpoint endpoint = ServiceEndpoint::Load(RegistryStore(path));
    EXPECT_EQ(endpoint.LookupAddress(), ServiceEndpoint::BuiltIn().LookupAddress());
    EXPECT_EQ(endpoint.applicationKey, ServiceEndpoint::BuiltIn().applicationKey);
}

} // namespace
} // namespace talvo
