#include "versions/versionning.h"

#include <exception>

namespace talvo {

void TTalvoVersionning::SetList(const TRemoteListing *Listing)
{
    this->Listing = Listing;
}

void TTalvoVersionning::Build() noexcept
{
    try {
        Files.SetList(Listing);
        Files.Group();
    } catch (const std::exception &) {
        // The view shows what was grouped; there is nothing to report.
    }
}

} // namespace talvo
