#include "zip/zip_wildcard.h"

#include "zip/zip_text.h"

namespace talvo::zip {
namespace {

// Iterative match with one backtrack point: linear in practice, never
// exponential on masks with many stars.
bool Wildcard(std::u32string_view name, std::u32string_view mask)
{
    std::size_t n = 0, m = 0;
    std::size_t starMask = std::u32string_view::npos, starName = 0;
    while (n < name.size()) {
        // A star in the mask is a wildcard even where the name holds a star.
        if (m < mask.size() && mask[m] == U'*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == U'?' || mask[m] == name[n])) {
            ++n, ++m;
        } else if (starMask != std::u32string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == U'*')
        ++m;
    return m == mask.size();
}

} // namespace

bool MatchesMask(std::string_view name, std::string_view mask)
{
    if (mask.empty())
        return false;
    std::u32string m = LowerCaseUtf8(mask);
    if (const auto star = m.find(U"*.*"); star != std::u32string::npos)
        m = m.substr(0, star) + U'*' + m.substr(star + 3);
    const bool noExtension = !m.empty() && m.back() == U'.';
    if (noExtension)
        m.pop_back();
    std::u32string n = LowerCaseUtf8(name);
    if (!n.empty() && n.back() == U'.')
        n.pop_back();
    if (noExtension && n.find(U'.') != std::u32string::npos)
        return false;
    return Wildcard(n, m);
}

} // namespace talvo::zip
