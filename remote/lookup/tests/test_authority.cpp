/*
 * Builds throwaway TLS credentials by running the openssl command in the object's temporary
 * folder. The constructor makes a self-signed CA key and certificate there. IssueServerIdentity
 * then writes an extension file, makes a server key and request, and signs the request with the
 * CA's files, overwriting the server files on each call. Every step throws std::runtime_error when
 * a file or an openssl run fails, so a test stops instead of using half-made credentials.
 */
#include "test_authority.h"

#include <QFile>
#include <QProcess>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace talvo::testing_support {
namespace {

// Running openssl inside the folder makes the relative file names in the arguments land there.
// Output channels are merged so the exception carries openssl's own messages. Waiting with -1 has
// no time limit, and a crash or a nonzero exit code both count as failure.
void RunOpenssl(const QString &folder, const QStringList &arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(u"openssl"_s, arguments);
    if (!openssl.waitForFinished(-1) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        throw std::runtime_error("openssl " + arguments.join(u' ').toStdString() +
                                 " failed: " + openssl.readAll().toStdString());
    }
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString());
    }
    return file.readAll();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as failure, just like a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

// Arguments shared by both key generations: a new EC key on the P-256 curve, written without a
// passphrase.
const QStringList kNewEcKey = {u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s, u"ec_paramgen_curve:prime256v1"_s,
                               u"-noenc"_s};

} // namespace

TestAuthority::TestAuthority(const QString &name)
{
    // An invalid QTemporaryDir means no folder was created, and every later openssl step would
    // fail.
    if (!folder_.isValid()) {
        throw std::runtime_error("no temporary folder");
    }
    // The CA:TRUE and keyCertSign extensions are what allow this certificate to sign the server
    // certificates issued below.
    RunOpenssl(folder_.path(), QStringList{u"req"_s, u"-x509"_s} + kNewEcKey +
                                   QStringList{u"-keyout"_s, u"ca.key"_s, u"-out"_s, u"ca.pem"_s, u"-days"_s,
                                               u"2"_s, u"-subj"_s, u"/CN="_s + name, u"-addext"_s,
                                               u"basicConstraints=critical,CA:TRUE"_s, u"-addext"_s,
                                               u"keyUsage=critical,keyCertSign,cRLSign"_s});
    certificate_ = QSslCertificate(ReadAll(PathOf(u"ca.pem"_s)), QSsl::Pem);
}

ServerIdentity TestAuthority::IssueServerIdentity() const
{
    WriteAll(PathOf(u"server.ext"_s), "basicConstraints=CA:FALSE\n"
                                      "keyUsage=critical,digitalSignature\n"
                                      "extendedKeyUsage=serverAuth\n"
                                      "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    RunOpenssl(folder_.path(), QStringList{u"req"_s} + kNewEcKey +
                                   QStringList{u"-keyout"_s, u"server.key"_s, u"-out"_s, u"server.csr"_s,
                                               u"-subj"_s, u"/CN=127.0.0.1"_s});
    // -CAcreateserial creates the serial file next to ca.pem on the first signing, so later
    // signings reuse it.
    RunOpenssl(folder_.path(), {u"x509"_s, u"-req"_s, u"-in"_s, u"server.csr"_s, u"-CA"_s, u"ca.pem"_s,
                                u"-CAkey"_s, u"ca.key"_s, u"-CAcreateserial"_s, u"-days"_s, u"2"_s,
                                u"-extfile"_s, u"server.ext"_s, u"-out"_s, u"server.pem"_s});
    return {QSslCertificate(ReadAll(PathOf(u"server.pem"_s)), QSsl::Pem),
            QSslKey(ReadAll(PathOf(u"server.key"_s)), QSsl::Ec, QSsl::Pem)};
}

} // namespace talvo::testing_support
