#pragma once
// Small text and file services of the data module.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace talvo {

class EFileRead : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole file's bytes; raises EFileRead when it cannot be opened or read.
QByteArray ReadFileToString(const QString &fileName);

// Appends every piece between separators to the list, empty pieces and the
// last one included; the text ends at its first character 0.
void SplitString(const QString &text, QChar separator, QStringList &list);

// The host of an address: the text after the first "//" (when there is
// one) up to the next "/"; empty for a text of 4 characters or fewer.
QString UrlHost(const QString &address);

} // namespace talvo
