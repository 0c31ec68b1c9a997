#include "restore/replacement.h"

#include "datamodule/native_path.h"

namespace talvo {

std::unique_ptr<TRestoreReplacement> MakeReplacement(const QString &target)
{
    return std::make_unique<TRestoreReplacement>(NativePath(target));
}

} // namespace talvo
