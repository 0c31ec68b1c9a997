// Round trip of arbitrary bytes under an arbitrary name: added and committed
// with the mode, encryption and Zip64 setting the first byte picks, then read
// back by the archiver's own reader, which must find the entry whole.
#include "zip/zip_archiver.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace talvo::zip;

const std::filesystem::path &Scratch()
{
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("fuzz_zip_add_" + std::to_string(::getpid()));
    return path;
}

// A name the file system takes (no separator, no NUL, not "." or "..") and
// that AddFiles takes as a name, not as a pattern (no "*" or "?").
std::string FileNameOf(const std::uint8_t *data, std::size_t size)
{
    std::string name(reinterpret_cast<const char *>(data), size);
    for (char &c : name) {
        if (c == '/' || c == '\0' || c == '*' || c == '?')
            c = '_';
    }
    if (name.empty() || name == "." || name == "..")
        name += "x";
    return name;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t settings = data[0];
    const std::size_t nameLength = std::min<std::size_t>(data[1] % 64, size - 2);
    const std::string name = FileNameOf(data + 2, nameLength);
    const std::uint8_t *content = data + 2 + nameLength;
    const std::size_t contentSize = size - 2 - nameLength;

    std::filesystem::remove_all(Scratch());
    std::filesystem::create_directories(Scratch() / "src");
    std::ofstream(Scratch() / "src" / name, std::ios::binary)
        .write(reinterpret_cast<const char *>(content), std::streamsize(contentSize));

    const std::string password = settings & 0x30 ? "Secret123" : "";
    bool failed = false;
    const auto onFailure = [&](const std::string &, TZipProcessOperation, int, int, const std::string &,
                               TZipAction &action) {
        failed = true;
        action = TZipAction::fxaAbort;
    };
    {
        TZipArchiver archiver("ZipArchiver1");
        archiver.Options.Recurse = false;
        archiver.Zip64Mode = settings & 0x40 ? TZip64Mode::zmAlways : TZip64Mode::zmAuto;
        archiver.SetPassword(password);
        archiver.EncryptionMethod = TZipCryptoAlgorithm((settings >> 4) & 3);
        archiver.SetCompressionMode(settings % 10);
        archiver.OnProcessFileFailure = onFailure;
        archiver.FileName = Scratch() / "a.zip";
        archiver.OpenArchive();
        archiver.BaseDir = Scratch() / "src";
        Check(archiver.AddFiles(name, kSearchAllAttributes, "") && !failed);
        archiver.CloseArchive();
    }
    TZipArchiver reader("ZipArchiver1");
    reader.SetPassword(password);
    reader.OnProcessFileFailure = onFailure;
    reader.FileName = Scratch() / "a.zip";
    reader.OpenArchive();
    Check(reader.ItemCount() == 1);
    TZipArchiveItem item;
    Check(reader.FindFirst("*", item, kSearchAllAttributes, "") &&
          item.UncompressedSize == std::int64_t(contentSize));
    Check(reader.TestFiles("*", kSearchAllAttributes, "") && !failed);
    reader.CloseArchive();
    std::filesystem::remove_all(Scratch());
    return 0;
}
