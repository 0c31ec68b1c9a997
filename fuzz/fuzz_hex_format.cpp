// Hexadecimal text form: arbitrary text must either decode or raise
// EStringFormat, never read or write out of bounds; and every byte string must
// survive ConvertToFormat then ConvertFromFormat unchanged.

#include "cipher/cipher_errors.h"
#include "cipher/string_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace talvo;
    const ByteSpan input(data, size);

    try {
        const Bytes decoded = ConvertFromFormat(AsText(input), kFormatHex);
        if (decoded.size() > size / 2) {
            std::abort();
        }
    } catch (const EStringFormat &) {
        // Text outside the form's table: the expected refusal.
    }

    const std::string text = ConvertToFormat(input, kFormatHex);
    if (text.size() != 2 * size || ConvertFromFormat(text, kFormatHex) != Bytes(input.begin(), input.end())) {
        std::abort();
    }
    return 0;
}
