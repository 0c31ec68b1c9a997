#pragma once
// Dates a folder as the file system shows it, for a picker's pictures and tests.

#include <QDateTime>
#include <QString>

namespace talvo::testing_support {

// False when the folder's date could not be set.
bool SetModified(const QString &folder, const QDateTime &modified);

} // namespace talvo::testing_support
