/*
 * Converts backslash-separated paths between 8-bit and UTF-16 form one component at a time. Each
 * non-empty component is passed to a plain-letter function. If the result is all ASCII, the
 * component is re-encoded by the matching accents function; any other component is copied
 * unchanged. Going wide, known Latin-1 components become UTF-8 and the whole path is then decoded
 * leniently. Going narrow, the UTF-16 path is first encoded as UTF-8 and the known components
 * turned back to Latin-1. LongPathW only adds a prefix before the wide conversion.
 */
#include "text/path_conversion.h"

#include "text/accents.h"
#include "text/lenient_utf8.h"

#include <functional>

namespace talvo {
namespace {

constexpr char kSeparator = '\\';

// Splits at every separator, empty pieces kept, converts the non-empty
// pieces whose plain-letter form is ASCII, and joins them again.
std::string ConvertKnownPieces(std::string_view path,
                               const std::function<std::string(std::string_view)> &toPlain,
                               const std::function<std::string(std::string_view)> &convert)
{
    std::string out;
    out.reserve(path.size());
    std::size_t start = 0;
    while (true) {
        // Every separator produces a piece, so "a\\\\b" splits into "a", "", "b". Re-adding one
        // separator after each piece but the last keeps the separator count unchanged.
        const std::size_t end = path.find(kSeparator, start);
        const std::string_view piece =
            path.substr(start, end == std::string_view::npos ? path.npos : end - start);
        // Empty pieces are copied without calling either function.
        const bool known = !piece.empty() && IsPlainAscii(toPlain(piece));
        out += known ? convert(piece) : std::string(piece);
        if (end == std::string_view::npos) {
            return out;
        }
        out.push_back(kSeparator);
        start = end + 1;
    }
}

} // namespace

QString AnsiPathToWide(std::string_view path)
{
    return DecodeUtf8Lenient(ConvertKnownPieces(path, Latin1AccentsToAscii, Latin1AccentsToUtf8));
}

std::string WidePathToAnsi(const QString &path)
{
    return ConvertKnownPieces(EncodeUtf8Units(path), Utf8AccentsToAscii, Utf8AccentsToLatin1);
}

QString LongPathW(std::string_view name)
{
    constexpr std::string_view kLongPrefix = "\\\\?\\";
    constexpr std::string_view kNetworkPrefix = "\\\\";
    // This test must come before the network test, because "\\\\?\\" also starts with "\\\\" and
    // would otherwise get a UNC prefix.
    if (name.starts_with(kLongPrefix)) {
        return AnsiPathToWide(name);
    }
    if (name.starts_with(kNetworkPrefix)) {
        // The two leading separators are replaced, so "\\\\server\\share" becomes
        // "\\\\?\\UNC\\server\\share".
        return AnsiPathToWide("\\\\?\\UNC\\" + std::string(name.substr(kNetworkPrefix.size())));
    }
    return AnsiPathToWide(std::string(kLongPrefix) + std::string(name));
}

} // namespace talvo
