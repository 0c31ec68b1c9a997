#pragma once
// An extracted file is written under a temporary name beside its target and
// renamed over the target only when Commit is called, after its checks have
// passed: a failed, refused or cancelled entry never touches an existing file.

#include "zip/zip_output.h"

#include <sys/types.h>

#include <ctime>
#include <filesystem>

namespace talvo::zip {

class TZipOutputFile final : public TZipOutput {
public:
    // Throws std::system_error when the temporary file cannot be created.
    explicit TZipOutputFile(const std::filesystem::path &target);
    ~TZipOutputFile() override;
    TZipOutputFile(const TZipOutputFile &) = delete;
    TZipOutputFile &operator=(const TZipOutputFile &) = delete;

    void Write(ByteSpan data) override;
    // Sets the modification time and the permission bits (never set-id,
    // sticky or type bits), then renames the file over the target.
    void Commit(std::time_t modified, mode_t permissions);

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    bool committed_ = false;
};

} // namespace talvo::zip
