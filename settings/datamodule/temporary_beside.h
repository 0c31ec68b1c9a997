#pragma once
// A file decoded for the user is first written under a temporary name in
// the target's folder, and renamed over the target only once complete: a
// failed or cancelled decode never destroys the user's existing copy.

#include <filesystem>

namespace talvo {

class TemporaryBeside {
public:
    // Creates an empty file of a new name beside the target (the user's
    // usual permissions). Raises std::system_error when it cannot.
    explicit TemporaryBeside(const std::filesystem::path &target);
    // Removes the temporary file unless it was committed.
    ~TemporaryBeside();
    TemporaryBeside(const TemporaryBeside &) = delete;
    TemporaryBeside &operator=(const TemporaryBeside &) = delete;

    const std::filesystem::path &Path() const { return temporary_; }
    // Renames the temporary file over the target; raises std::system_error.
    void Commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    bool committed_ = false;
};

} // namespace talvo
