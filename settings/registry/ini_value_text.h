#pragma once
// How one string value is written after "name=" in registry.ini. Writing
// follows the INI form of Qt's settings class, so files written before read
// back the same: "\\" and "\"" stand for a backslash and a quote, control
// characters are escaped, a value holding "," ";" "=" or spaces at its ends
// is put in quotes, and a leading "@" is doubled. Reading takes the whole
// text after "=" as one string: "," never splits it into a list and ";"
// never starts a comment, so a hand-written value reads as the user wrote it.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace talvo {

QByteArray IniValueText(const QString &value);

// The string a value's text stands for; nothing when the text holds a value
// of another type ("@ByteArray(...)", "@Variant(...)" and the like).
std::optional<QString> IniValueString(QStringView text);

} // namespace talvo
