#pragma once
// Servers are stored by their first label and read with the service's
// domain appended ("sftp12" reads "sftp12.talvo.example").

#include <QString>

namespace talvo {

// The text before the first ".", the whole text when it has none.
QString FirstLabel(const QString &name);
// FirstLabel(name) + "." + the service domain.
QString WithServiceDomain(const QString &name);

} // namespace talvo
