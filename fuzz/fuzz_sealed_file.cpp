// Reads arbitrary bytes as a sealed file (pass phrase "Backup-PIN", RIPEMD-128)
// on one worker and on three: both reads must end alike, byte for byte.
// Seeds: file_*.bkp are sample vectors (testdata/vectors/sealed-sample/files);
// writer_*.bkp were made with WriteSealedFile (sealedfile/tests/sealed_file_writer.h)
// in modes 2, 9 (unencrypted, extra 3) and 0 (no CRC), several buffers each.
#include "sealed/seal_error.h"
#include "sealedfile/sealed_file_reader.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace talvo;

const fs::path &Folder()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "talvo-fuzz-sealed-file-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

struct TOutcome {
    std::optional<THugeFileResult> result;
    std::string error;
    Bytes dest;
    int progressCalls = 0;

    bool operator==(const TOutcome &) const = default;
};

TOutcome Read(const fs::path &source, unsigned workers)
{
    static const std::string pin = "Backup-PIN";
    const fs::path dest = Folder() / "restored";
    TOutcome outcome;
    auto onProgress = [&](int percent, bool &) {
        if (percent < 0 || percent > 100)
            std::abort();
        ++outcome.progressCalls;
    };
    try {
        outcome.result = SealDecompressAndDecryptHugeFile(source, dest, AsBytes(pin), TKeyHash::RipeMD128,
                                                          onProgress, workers);
        std::ifstream in(dest, std::ios::binary);
        outcome.dest = Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const ESealError &e) {
        outcome.error = e.what();
        if (fs::exists(dest))
            std::abort(); // a failed read must not leave its output
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const fs::path source = Folder() / "source.bkp";
    std::ofstream(source, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), std::streamsize(size));
    if (Read(source, 1) != Read(source, 3))
        std::abort();
    return 0;
}
