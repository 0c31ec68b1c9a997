#pragma once
// An extracted file is written under a temporary name beside its target and
// renamed over the target only when Commit is called, after its checks have
// passed: a failed, refused or cancelled entry never touches an existing file.

#include "common/replacement_file.h"
#include "zip/zip_output.h"

#include <cstdint>
#include <ctime>
#include <filesystem>

namespace talvo::zip {

class TZipOutputFile final : public TZipOutput {
public:
    // Throws std::system_error when the temporary file cannot be created.
    explicit TZipOutputFile(const std::filesystem::path &target);

    void Write(ByteSpan data) override;
    // Sets the modification time and the permission bits (never set-id,
    // sticky or type bits), then renames the file over the target.
    void Commit(std::time_t modified, std::uint32_t permissions);

private:
    std::filesystem::path target_;
    TReplacementFile output_;
};

} // namespace talvo::zip
