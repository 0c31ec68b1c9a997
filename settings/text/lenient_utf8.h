#pragma once
// The UTF-8 rules of the path conversions. Names arrive from the server as
// UTF-8 bytes and from the local machine as Windows-1252 bytes, mixed in one
// path, so decoding never fails: a byte that starts no well-formed sequence
// reads as its Latin-1 character.

#include <QString>

#include <string>
#include <string_view>

namespace talvo {

// One to three bytes per UTF-16 unit; a surrogate pair becomes one four-byte
// sequence, a lone surrogate its three-byte form.
std::string EncodeUtf8Units(const QString &text);

// Sequences of one to four bytes; a four-byte sequence gives a surrogate
// pair. A lead byte whose continuation bytes are wrong, or that starts a
// longer form of a code than UTF-8 allows (overlong), reads as Latin-1 and
// decoding goes on with the next byte; a sequence cut off by the end of the
// text reads as its lead byte and ends the text.
QString DecodeUtf8Lenient(std::string_view bytes);

} // namespace talvo
