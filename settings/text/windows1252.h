#pragma once
// Passwords, PINs and pass phrases are hashed and sealed as Windows-1252
// bytes, the code page the backup program uses on its side.

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace talvo {

// Empty when the text holds a character that Windows-1252 cannot represent.
std::optional<std::string> ToWindows1252(const QString &text);

// Every byte maps to one character; the five bytes that Windows-1252 leaves
// undefined read as the control characters of the same code, as Windows does.
QString FromWindows1252(std::string_view bytes);

} // namespace talvo
