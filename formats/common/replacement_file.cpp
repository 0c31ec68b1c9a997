#include "common/replacement_file.h"

#include "common/file_system.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <random>
#include <string>
#include <system_error>

namespace talvo {
namespace {

constexpr int kNameAttempts = 100;

// Names unique within this process (the counter) and, with a random token
// drawn once, across processes; an exclusive create settles the rest.
std::string TemporarySuffix()
{
    static const std::string token = [] {
        std::random_device device;
        return std::to_string(std::uint64_t(device()) << 32 | device());
    }();
    static std::atomic<unsigned> counter{0};
    return ".tmp-" + token + "-" + std::to_string(counter.fetch_add(1));
}

// The longest name of one file on the usual local file systems, in bytes.
constexpr std::size_t kNameMaxBytes = 255;

// The target's name with the suffix, cut where needed so that a target whose
// own name is as long as a name may be still gets a temporary beside it.
std::filesystem::path TemporaryBeside(const std::filesystem::path &target)
{
    const std::string suffix = TemporarySuffix();
    std::string name = target.filename().string();
    name.resize(std::min(name.size(), kNameMaxBytes - suffix.size()));
    return target.parent_path() / (name + suffix);
}

std::filesystem::path FolderOf(const std::filesystem::path &path)
{
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

[[noreturn]] void Fail(int error, const std::string &what, const std::filesystem::path &path)
{
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

} // namespace

TReplacementFile::TReplacementFile(const std::filesystem::path &target, std::uint32_t permissions)
    : target_(target)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary_ = TemporaryBeside(target);
        file_ = TFileHandle(temporary_, TFileHandle::TOpen::CreateNew, permissions);
        if (file_.IsOpen() || file_.Error() != EEXIST)
            break;
    }
    if (!file_.IsOpen())
        Fail(file_.Error(), "cannot create a temporary file for", target);
}

TReplacementFile::~TReplacementFile()
{
    file_.Close();
    if (!committed_) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

void TReplacementFile::Commit(TFlush flush)
{
    if ((flush == TFlush::ToDisk && !file_.Flush()) || !file_.Close())
        Fail(file_.Error(), "cannot write", target_);
    std::error_code error;
    std::filesystem::rename(temporary_, target_, error);
    if (error)
        Fail(error.value(), "cannot replace", target_);
    committed_ = true;
    // The rename is durable only once the folder's entry is on the disk too.
    if (flush == TFlush::ToDisk)
        FlushFolder(FolderOf(target_));
}

void ReplaceFileContents(const std::filesystem::path &path, ByteSpan bytes, std::uint32_t permissions)
{
    TReplacementFile replacement(path, permissions);
    if (!replacement.File().Write(bytes))
        Fail(replacement.File().Error(), "cannot write", path);
    replacement.Commit();
}

} // namespace talvo
