#pragma once
// Helpers of the archiver's tests: a scratch folder, file reading, a small
// writer of crafted stored archives, and extraction the way the program's
// unzip service runs it (a wrong password skips and records -10, a failing
// item aborts and records its error code).

#include "common/bytes.h"
#include "zip/zip_archiver.h"

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace talvo::zip::test {

std::filesystem::path FixtureDir();
Bytes ReadAll(const std::filesystem::path &path);
void WriteAll(const std::filesystem::path &path, ByteSpan data);

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;
    const std::filesystem::path &Path() const { return path_; }
    std::filesystem::path operator/(const std::string &name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Every regular file below root by its relative path, with its content.
std::map<std::string, Bytes> FilesBelow(const std::filesystem::path &root);

struct CraftedEntry {
    CraftedEntry(std::string entryName, Bytes entryData, std::uint16_t entryMethod = 0)
        : name(std::move(entryName)), data(std::move(entryData)), method(entryMethod)
    {
    }
    // Made on Unix with this st_mode in the high half of the attributes.
    CraftedEntry &UnixMode(std::uint32_t mode)
    {
        versionMadeBy = 3 << 8 | 20;
        externalAttributes = mode << 16;
        return *this;
    }
    CraftedEntry &Attributes(std::uint32_t value)
    {
        externalAttributes = value;
        return *this;
    }
    CraftedEntry &Extra(Bytes area)
    {
        centralExtra = std::move(area);
        return *this;
    }
    CraftedEntry &Crc(std::uint32_t value)
    {
        crcOverride = value;
        return *this;
    }

    std::string name; // stored bytes
    Bytes data;       // written as is, whatever `method` says
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
    std::uint16_t versionMadeBy = 20;
    std::uint32_t externalAttributes = 0x20;
    Bytes centralExtra; // raw extra area of the central entry
    std::optional<std::uint32_t> crcOverride;
};

// A single-volume archive of the entries (no data descriptors).
Bytes CraftArchive(const std::vector<CraftedEntry> &entries);

struct ServiceRun {
    bool completed = false; // ExtractFiles returned true
    int archiveError = 0;   // 0, -10, or the failure's error code
    int nativeError = 0;    // the failure's native code
    std::string failedItem;
};

// Opens the archive and extracts every matching entry below dest.
ServiceRun ExtractLikeService(const std::filesystem::path &archive, const std::filesystem::path &dest,
                              const std::string &password, bool recurse = true);
ServiceRun TestLikeService(const std::filesystem::path &archive, const std::string &password);

// How the program's zip service writes: a new archive, BaseDir the source's
// folder, the bare name added with every attribute bit, a failing item
// aborting and recording its error code. Password first, then the method.
struct AddSettings {
    int compressionMode = 9;
    std::string password;
    TZipCryptoAlgorithm method = TZipCryptoAlgorithm::caPkzipClassic;
    TZip64Mode zip64 = TZip64Mode::zmAuto;
};
ServiceRun AddLikeService(const std::filesystem::path &archive, const std::filesystem::path &source,
                          const AddSettings &settings = {});

// Runs a shell command; its exit status (output discarded unless `output`).
int RunCommand(const std::string &command, std::string *output = nullptr);
std::string Quoted(const std::filesystem::path &path);

// One way of writing an archive: compression mode and encryption.
struct Case {
    int mode;
    std::string password;
    TZipCryptoAlgorithm method;
};

inline std::ostream &operator<<(std::ostream &out, const Case &c)
{
    return out << "mode " << c.mode << (c.password.empty() ? " plain" : " method ") << int(c.method);
}

} // namespace talvo::zip::test
