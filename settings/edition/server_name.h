#pragma once
// How the documents store a server's name and give it back. With a service
// domain, servers are stored by their first label and read with the domain
// appended ("sftp12" reads "sftp12.talvo.example"). With an empty domain the
// name is stored and read whole, so that any host (a loopback address in the
// tests, for instance) can be named.

#include "edition/edition_names.h"

#include <QString>

namespace talvo {

// The text before the first ".", the whole text when it has none.
QString FirstLabel(const QString &name);

class ServerNaming {
public:
    // The edition's domain.
    ServerNaming();
    explicit ServerNaming(QString domain);

    const QString &Domain() const { return domain_; }
    // What a setter writes: the first label, or the name whole without a domain.
    QString Stored(const QString &name) const;
    // What a getter gives: the first label + "." + the domain (an empty stored
    // text reads as "." + the domain), or the stored text whole without a domain.
    QString Address(const QString &stored) const;
    // The address with every "." + domain removed, ignoring case: how logs show it.
    QString WithoutSuffix(const QString &address) const;

private:
    QString domain_;
};

} // namespace talvo
