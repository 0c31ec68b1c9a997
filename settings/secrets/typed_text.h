#pragma once
// Stored passwords carry no check value: a settings key other than the one
// that sealed them opens them all the same, to scrambled bytes of the right
// length. What a person typed holds no control character; a scrambled byte
// is one with a chance of 38 in 256, so the sign grows surer with length:
// scrambled texts of 1 to 3 bytes pass for typed text 85 % to 62 % of the
// time, of 8 bytes 28 %, of 16 bytes 8 %.

#include <QString>

namespace talvo {

// False when the text holds a control character. For text read from
// Windows-1252 bytes, the refused bytes are 0x00 to 0x1F, 0x7F and the five
// bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D): 38 of
// the 256.
bool CouldHaveBeenTyped(const QString &text);

} // namespace talvo
