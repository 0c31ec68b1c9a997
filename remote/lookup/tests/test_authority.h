#pragma once
// Certificate authorities made at test time with the openssl command, in a
// private folder that goes with the object; no key is ever committed.

#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>

namespace talvo::testing_support {

// What a TLS server presents: its certificate and private key.
struct ServerIdentity {
    QSslCertificate certificate;
    QSslKey key;
};

class TestAuthority {
public:
    // A self-signed CA (EC P-256, valid two days). Raises std::runtime_error
    // when openssl fails.
    explicit TestAuthority(const QString &name);

    const QSslCertificate &Certificate() const { return certificate_; }
    // A server certificate for 127.0.0.1 and localhost signed by this CA.
    ServerIdentity IssueServerIdentity() const;

private:
    QString PathOf(const QString &file) const { return folder_.filePath(file); }

    QTemporaryDir folder_;
    QSslCertificate certificate_;
};

} // namespace talvo::testing_support
