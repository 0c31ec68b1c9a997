// The fake of the service's web interface as a program, for a person trying
// the program against the test peers (scripts/test-servers.sh). It answers
// every account lookup with the same found server, writes where it listens
// and the CA to trust into the run folder given on its command line, and
// serves until it is killed.
#include "fake_service_web.h"
#include "test_authority.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <cstdio>
#include <exception>
#include <stdexcept>

using namespace Qt::StringLiterals;
using talvo::testing_support::FakeServiceWeb;
using talvo::testing_support::ServerIdentity;
using talvo::testing_support::TestAuthority;

namespace {

// Saved whole or not at all: the script waits for the file as the sign of readiness.
void SaveFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

// Only the CA certificate is kept in the run folder; the authority's keys go
// with its temporary folder once the identity is issued.
ServerIdentity IssueIdentity(const QString &caPath)
{
    const TestAuthority authority(u"talvo fake service web CA"_s);
    SaveFile(caPath, authority.Certificate().toPem());
    return authority.IssueServerIdentity();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: talvo-fake-service-web RUN_FOLDER\n");
        return 2;
    }
    try {
        const QDir runFolder(app.arguments().at(1));
        const QString caPath = runFolder.absoluteFilePath(u"service-web-ca.pem"_s);
        FakeServiceWeb service(IssueIdentity(caPath));
        service.SetPostAnswer({200, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<reponse><serveur>127.0.0.1</serveur><etat>AC</etat></reponse>\n"});
        SaveFile(runFolder.absoluteFilePath(u"service-web.env"_s),
                 "TALVO_WEB_ROOT=" + service.WebRoot().toEncoded() + "\nTALVO_WEB_CA=" + caPath.toUtf8() +
                     '\n');
        return app.exec();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "talvo-fake-service-web: %s\n", error.what());
        return 1;
    }
}
