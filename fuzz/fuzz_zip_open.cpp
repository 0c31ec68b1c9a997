// Opens and tests an arbitrary archive the way a restore would: with a
// password, the service's event handlers, and the validity check first.
#include "zip/zip_archiver.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path ScratchArchive()
{
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("fuzz_zip_open_" + std::to_string(::getpid()) + ".zip");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace talvo::zip;
    const auto path = ScratchArchive();
    if (std::FILE *out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    } else {
        std::abort();
    }

    TZipArchiver archiver("ZipArchiver1");
    archiver.FileName = path;
    archiver.SetPassword("Secret123");
    int passwordAsks = 0;
    archiver.OnPassword = [&](const std::string &, std::string &password, bool &skip) {
        // One retry with another password, then skip: walks the retry path.
        password = "other";
        skip = ++passwordAsks > 1;
    };
    archiver.OnProcessFileFailure = [](const std::string &, TZipProcessOperation, int, int,
                                       const std::string &,
                                       TZipAction &action) { action = TZipAction::fxaIgnore; };
    archiver.IsValidArchiveFile();
    try {
        archiver.OpenArchive();
        archiver.TestFiles("*.*", kSearchAllAttributes, "");
        TZipArchiveItem item;
        for (bool more = archiver.FindFirst("*", item, kSearchAllAttributes, ""); more;
             more = archiver.FindNext(item)) {
        }
    } catch (const EZipException &) {
    }
    archiver.CloseArchive();
    std::filesystem::remove(path);
    return 0;
}
