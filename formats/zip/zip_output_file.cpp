#include "zip/zip_output_file.h"

#include <string>
#include <system_error>

namespace talvo::zip {
namespace {

[[noreturn]] void Fail(const TFileHandle &file, const std::string &what, const std::filesystem::path &path)
{
    throw std::system_error(file.Error(), std::generic_category(), what + " " + path.string());
}

} // namespace

// Private until committed: the item's permissions are given at the end.
TZipOutputFile::TZipOutputFile(const std::filesystem::path &target) : target_(target), output_(target, 0600)
{
}

void TZipOutputFile::Write(ByteSpan data)
{
    if (!output_.File().Write(data))
        Fail(output_.File(), "cannot write", target_);
}

void TZipOutputFile::Commit(std::time_t modified, std::uint32_t permissions)
{
    if (!output_.File().SetModifiedTime(modified) || !output_.File().SetPermissions(permissions))
        Fail(output_.File(), "cannot set the attributes of", target_);
    // Extracted files are flushed as the system sees fit, as any other copy.
    output_.Commit(TReplacementFile::TFlush::Skipped);
}

} // namespace talvo::zip
