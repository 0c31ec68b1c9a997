#include "restore/replacement.h"

#include "datamodule/native_path.h"

namespace talvo {

std::unique_ptr<TRestoreReplacement> MakeReplacement(const QString &target)
{
    // The user's usual permissions: the process's mask applies.
    return std::make_unique<TRestoreReplacement>(NativePath(target), 0666);
}

} // namespace talvo
