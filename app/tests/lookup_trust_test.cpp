// The authorities the lookups trust beside the system's come only from the
// per-user value that names them: a store without it adds none.
#include "shell/datas_services.h"

#include "registry/registry_store.h"
#include "test_authority.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace talvo;
using talvo::testing_support::TestAuthority;

// Each slot makes its own store in a fresh temporary folder, so no value carries over from one
// case to the next.
class LookupTrustTest : public QObject {
    Q_OBJECT
private slots:
    void noValueTrustsNothingMore()
    {
        QTemporaryDir folder;
        RegistryStore store(folder.filePath(QStringLiteral("registry.ini")));
        // Writing an unrelated key gives a store that has content but no Service/WebAuthorities
        // value.
        QVERIFY(store.Write(QStringLiteral("Service/Domain"), QString()));
        QVERIFY(LookupWebOptions(store).extraAuthorities.isEmpty());
    }

    void theNamedFileIsTrusted()
    {
        QTemporaryDir folder;
        const TestAuthority authority(QStringLiteral("talvo try CA"));
        const QString pem = folder.filePath(QStringLiteral("ca.pem"));
        QFile file(pem);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file holds only this one certificate in PEM, so the comparison below expects a list
        // of exactly that certificate.
        file.write(authority.Certificate().toPem());
        file.close();
        RegistryStore store(folder.filePath(QStringLiteral("registry.ini")));
        QVERIFY(store.Write(QStringLiteral("Service/WebAuthorities"), pem));
        QCOMPARE(LookupWebOptions(store).extraAuthorities, QList<QSslCertificate>{authority.Certificate()});
    }

    void aMissingFileTrustsNothingMore()
    {
        QTemporaryDir folder;
        RegistryStore store(folder.filePath(QStringLiteral("registry.ini")));
        // The value names a path in the temporary folder where no file is ever written, so reading
        // it fails and must add no authority.
        QVERIFY(store.Write(QStringLiteral("Service/WebAuthorities"), folder.filePath(QStringLiteral("none.pem"))));
        QVERIFY(LookupWebOptions(store).extraAuthorities.isEmpty());
    }
};

QTEST_MAIN(LookupTrustTest)
#include "lookup_trust_test.moc"
