#pragma once
// TTalvoVersionning: the grouping of one folder's listing into files and their
// versions, as the browsing view shows them (remote_files.h).

#include "versions/remote_files.h"

namespace talvo {

class TTalvoVersionning {
public:
    const TRemoteListing *Listing = nullptr; // not owned; must outlive Files' use
    TFichiersDistants Files;

    void SetList(const TRemoteListing *Listing);
    // Groups Listing into Files. Never throws: when grouping fails half-way (out
    // of memory), the files grouped until then remain.
    void Build() noexcept;
};

} // namespace talvo
