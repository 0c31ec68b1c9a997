#pragma once
// Conversions between 8-bit paths, whose components hold either
// Windows-1252 text (typed on the machine) or UTF-8 bytes (received from the
// server), and wide (UTF-16) paths. Components are separated by "\", the
// separator of the names the backup program stores.

#include <QString>

#include <string>
#include <string_view>

namespace talvo {

// A component made only of ASCII and the known accented letters is read as
// Windows-1252; any other component is read as UTF-8, with Latin-1 for
// bytes that are not.
QString AnsiPathToWide(std::string_view path);

// The reverse: components made only of ASCII and the known accented letters
// become Windows-1252, the others stay UTF-8.
std::string WidePathToAnsi(const QString &path);

// The long-path form "\\?\" + name ("\\?\UNC\" + server for "\\server"), kept
// as a pure string rule: nothing in the name is normalised.
QString LongPathW(std::string_view name);

} // namespace talvo
