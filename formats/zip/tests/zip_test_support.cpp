/*
 * Helpers shared by the zip tests: whole-file reading and writing, a scratch folder that removes
 * itself, a map of every file below a folder, a builder of minimal archives from crafted entries,
 * and TZipArchiver runs set up the way the service sets them up. Each service-style run goes
 * through ConfigureLikeService, which installs callbacks that write into a ServiceRun owned by the
 * caller. The run then sets the file and folder, opens the archive, extracts, tests or adds, and
 * closes it in that order. RunCommand and Quoted let tests drive peer tools through a shell.
 */
#include "zip_test_support.h"

#include "zip/zip_crc.h"
#include "zip/zip_records.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace talvo::zip::test {
namespace {

// Writes the low 16 bits little-endian; any higher bits are dropped by the Byte conversion.
void Put16(Bytes &out, std::uint32_t v)
{
    out.push_back(Byte(v));
    out.push_back(Byte(v >> 8));
}

// Little-endian, so 0x02014B50 comes out as 50 4B 01 02.
void Put32(Bytes &out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void Append(Bytes &out, ByteSpan data)
{
    out.insert(out.end(), data.begin(), data.end());
}

// The callbacks capture run by reference, so run must outlive the archiver, which is why callers
// declare it first. A wrong password skips the entry and records -10; any other failure aborts and
// records the text index, the native error and the item name.
void ConfigureLikeService(TZipArchiver &archiver, ServiceRun &run, const std::string &password, bool recurse)
{
    archiver.Options.Recurse = recurse;
    // Every service run starts with automatic Zip64; AddLikeService replaces this afterwards.
    archiver.Zip64Mode = TZip64Mode::zmAuto;
    archiver.SetPassword(password);
    archiver.OnPassword = [&run](const std::string &, std::string &, bool &skip) {
        skip = true;
        run.archiveError = -10;
    };
    archiver.OnProcessFileFailure = [&run](const std::string &name, TZipProcessOperation, int native,
                                           int code, const std::string &, TZipAction &action) {
        action = TZipAction::fxaAbort;
        run.archiveError = code;
        run.nativeError = native;
        run.failedItem = name;
    };
}

} // namespace

std::filesystem::path FixtureDir()
{
    // TALVO_TESTDATA_DIR must be defined when this file is compiled.
    return std::filesystem::path(TALVO_TESTDATA_DIR) / "zip";
}

Bytes ReadAll(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    // EXPECT rather than ASSERT: an unreadable file marks the test failed and yields empty bytes.
    EXPECT_TRUE(in) << "cannot read " << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path &path, ByteSpan data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data.data()), std::streamsize(data.size()));
}

ScratchDir::ScratchDir()
{
    // mkdtemp replaces the six X characters in place, which is why the pattern is a writable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "talvo-zip-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDir::~ScratchDir()
{
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::map<std::string, Bytes> FilesBelow(const std::filesystem::path &root)
{
    std::map<std::string, Bytes> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
        // Only regular files are kept, keyed by their path relative to root with forward slashes,
        // such as sub/gamma.txt.
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), root).generic_string()] = ReadAll(entry.path());
    }
    return files;
}

Bytes CraftArchive(const std::vector<CraftedEntry> &entries)
{
    Bytes archive;
    Bytes directory;
    for (const auto &e : entries) {
        const std::uint32_t offset = std::uint32_t(archive.size());
        // Standard CRC-32, started at all ones and inverted at the end, unless the entry overrides
        // it.
        const std::uint32_t crc = e.crcOverride.value_or(~ZipCrc32Update(0xFFFFFFFF, e.data));
        Put32(archive, kLocalHeaderSignature);
        // Version needed 20, the entry's flags and method, then time and date fields that are the
        // same for every entry.
        for (const std::uint32_t v : {20u, std::uint32_t(e.flags), std::uint32_t(e.method), 0x3A21u, 0x58A6u})
            Put16(archive, v);
        Put32(archive, crc);
        // Compressed and uncompressed sizes are both the data length, since the data are written
        // as given.
        Put32(archive, std::uint32_t(e.data.size()));
        Put32(archive, std::uint32_t(e.data.size()));
        Put16(archive, std::uint32_t(e.name.size()));
        // The local extra length is zero; only the central entry carries centralExtra.
        Put16(archive, 0);
        Append(archive, AsBytes(e.name));
        Append(archive, e.data);

        Put32(directory, kCentralEntrySignature);
        for (const std::uint32_t v : {std::uint32_t(e.versionMadeBy), 20u, std::uint32_t(e.flags),
                                      std::uint32_t(e.method), 0x3A21u, 0x58A6u})
            Put16(directory, v);
        Put32(directory, crc);
        Put32(directory, std::uint32_t(e.data.size()));
        Put32(directory, std::uint32_t(e.data.size()));
        Put16(directory, std::uint32_t(e.name.size()));
        Put16(directory, std::uint32_t(e.centralExtra.size()));
        // Comment length, starting disk and internal attributes are all zero.
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put32(directory, e.externalAttributes);
        Put32(directory, offset);
        Append(directory, AsBytes(e.name));
        Append(directory, e.centralExtra);
    }
    const std::uint32_t directoryOffset = std::uint32_t(archive.size());
    Append(archive, directory);
    // The end record has no comment and takes 22 bytes, so the directory offset sits 6 bytes
    // before the archive's end.
    Put32(archive, kEndRecordSignature);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, std::uint32_t(entries.size()));
    Put16(archive, std::uint32_t(entries.size()));
    Put32(archive, std::uint32_t(directory.size()));
    Put32(archive, directoryOffset);
    Put16(archive, 0);
    return archive;
}

ServiceRun ExtractLikeService(const std::filesystem::path &archive, const std::filesystem::path &dest,
                              const std::string &password, bool recurse)
{
    ServiceRun run;
    // The component name becomes the prefix of exception messages.
    TZipArchiver archiver("ZipArchiver1");
    ConfigureLikeService(archiver, run, password, recurse);
    archiver.FileName = archive;
    archiver.BaseDir = dest;
    archiver.OpenArchive();
    run.completed = archiver.ExtractFiles("*.*", kSearchAllAttributes, "");
    archiver.CloseArchive();
    return run;
}

ServiceRun TestLikeService(const std::filesystem::path &archive, const std::string &password)
{
    ServiceRun run;
    TZipArchiver archiver("ZipArchiver1");
    ConfigureLikeService(archiver, run, password, true);
    archiver.FileName = archive;
    archiver.OpenArchive();
    run.completed = archiver.TestFiles("*.*", kSearchAllAttributes, "");
    archiver.CloseArchive();
    return run;
}

ServiceRun AddLikeService(const std::filesystem::path &archive, const std::filesystem::path &source,
                          const AddSettings &settings)
{
    ServiceRun run;
    TZipArchiver archiver("ZipArchiver1");
    ConfigureLikeService(archiver, run, settings.password, false);
    archiver.EncryptionMethod = settings.method;
    // This overrides the Zip64 mode set by ConfigureLikeService, so it must follow that call.
    archiver.Zip64Mode = settings.zip64;
    archiver.SetCompressionMode(settings.compressionMode);
    archiver.FileName = archive;
    archiver.OpenArchive();
    // The base folder is the source's parent and the mask is the source's file name, so stored
    // names begin with the source's own name.
    archiver.BaseDir = source.parent_path();
    run.completed = archiver.AddFiles(source.filename().string(), kSearchAllAttributes, "");
    archiver.CloseArchive();
    return run;
}

int RunCommand(const std::string &command, std::string *output)
{
    // When no output is wanted, both streams are discarded and the status from std::system is
    // returned.
    if (!output)
        return std::system((command + " >/dev/null 2>&1").c_str());
    // stderr is merged into the captured output; the result is the wait status from pclose, or -1
    // if the pipe could not be opened.
    std::FILE *pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    output->clear();
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output->append(buffer, got);
    return ::pclose(pipe);
}

std::string Quoted(const std::filesystem::path &path)
{
    std::string out = "'";
    // Each single quote closes the quoting, adds an escaped quote and reopens it, so a'b becomes
    // 'a'\''b'.
    for (const char c : path.string())
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace talvo::zip::test
