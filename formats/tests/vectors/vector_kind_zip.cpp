// Runner for "zip_extract" cases: the archive is checked and extracted with
// the case's password into an empty folder, as the program's unzip service
// does. Failures are recorded and extraction goes on with the next entry, so
// that a refused entry does not hide what the others write.
#include "vector_kinds.h"

#include "zip/zip_archiver.h"

#include <cstdlib>
#include <set>

namespace talvo::vectors {
namespace {

// Owns a fresh, uniquely named folder under the system temp directory for one case, and deletes it
// with everything below it on destruction.
class ScratchRoot {
public:
    ScratchRoot()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "talvo-zip-vector-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so the string's buffer must be writable
        // and must end in exactly that pattern; a null return means no folder was made.
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch folder");
        // Takes the name only after mkdtemp has filled in the X's, so path_ names the folder that
        // was actually created.
        path_ = pattern;
    }
    ~ScratchRoot()
    {
        // remove_all is given an error_code so that a failed cleanup is swallowed and the
        // destructor cannot throw while a case result is being returned.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is deleted because two copies would both remove the same folder.
    ScratchRoot(const ScratchRoot &) = delete;
    ScratchRoot &operator=(const ScratchRoot &) = delete;
    const std::filesystem::path &Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Collects every refusal and failure from one extraction; why holds the messages joined by "; ",
// and failed is true if any of them was recorded.
struct Extraction {
    bool failed = false;
    std::string why;
};

Extraction Extract(const VectorCase &c, const std::filesystem::path &dest)
{
    using namespace talvo::zip;
    Extraction result;
    const Bytes password = c.PassPhrase();
    TZipArchiver archiver("ZipArchiver1");
    archiver.Options.Recurse = true;
    archiver.FileName = c.PathOf("file");
    archiver.SetPassword(std::string(password.begin(), password.end()));
    // A refused password is not retried: the entry is skipped, and the refusal is recorded so the
    // runner can tell a "refused" outcome apart from success.
    archiver.OnPassword = [&](const std::string &name, std::string &, bool &skip) {
        skip = true;
        result.failed = true;
        result.why += "password refused for " + name + "; ";
    };
    archiver.OnProcessFileFailure = [&](const std::string &, TZipProcessOperation, int, int,
                                        const std::string &message, TZipAction &action) {
        // Ignore lets extraction continue with the next entry, so a case that expects one bad
        // entry still sees what the other entries write.
        action = TZipAction::fxaIgnore;
        result.failed = true;
        result.why += message + "; ";
    };
    try {
        // Checked before BaseDir is set or the archive opened; a file that is not an archive
        // returns at once with nothing extracted.
        if (!archiver.IsValidArchiveFile())
            return {true, "not a valid archive"};
        archiver.BaseDir = dest;
        archiver.OpenArchive();
        // A false return keeps the reasons already gathered by the callbacks and appends the abort
        // notice, so the detail shows both.
        if (!archiver.ExtractFiles("*.*", kSearchAllAttributes, ""))
            result = {true, result.why + "operation aborted"};
        archiver.CloseArchive();
    } catch (const std::exception &e) {
        return {true, e.what()};
    }
    return result;
}

// Every regular file below root, by its path relative to root.
std::map<std::string, Bytes> FilesBelow(const std::filesystem::path &root)
{
    std::map<std::string, Bytes> files;
    // Non-directory entries are keyed by their path relative to root with forward slashes, such as
    // "out/a/b.txt"; anything that is not a regular file is recorded with empty content, so it
    // still counts as a file.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_directory())
            files[std::filesystem::relative(entry.path(), root).generic_string()] =
                entry.is_regular_file() ? ReadFileBytes(entry.path()) : Bytes{};
    }
    return files;
}

// The files below root must be exactly the expected entries, inside out/.
VectorResult CheckEntries(const VectorCase &c, const std::map<std::string, Bytes> &files)
{
    std::set<std::string> expected;
    for (const auto &entry : c.Expected().value("entries", nlohmann::json::array())) {
        // Names get the "out/" prefix because the files are gathered from the scratch root, not
        // from out/, so a file written beside or above out/ matches no expected name.
        const auto name = "out/" + entry.at("name").get<std::string>();
        expected.insert(name);
        const auto found = files.find(name);
        if (found == files.end())
            return Fail("missing " + name);
        // size and sha256 are each optional; an entry that gives neither is only checked for
        // presence.
        if (entry.contains("size") && entry["size"].get<std::size_t>() != found->second.size())
            return Fail(name + ": size " + std::to_string(found->second.size()));
        if (entry.contains("sha256") && entry["sha256"].get<std::string>() != Sha256Hex(found->second))
            return Fail(name + ": sha256 differs");
    }
    // A second pass rejects any file the case did not list, including anything written outside
    // out/.
    for (const auto &[name, content] : files) {
        if (!expected.count(name))
            return Fail("unexpected file " + name);
    }
    return Pass();
}

} // namespace

VectorResult RunZipExtractCase(const VectorCase &c)
{
    ScratchRoot root;
    const auto dest = root.Path() / "out";
    std::filesystem::create_directory(dest);
    const auto extraction = Extract(c, dest);
    // Scans the whole scratch root rather than dest, so an entry that escapes out/ is still seen.
    const auto files = FilesBelow(root.Path());
    const std::string outcome = c.Outcome();
    // "ok" needs a clean extraction and exactly the listed entries.
    if (outcome == "ok") {
        if (extraction.failed)
            return Fail("extraction failed: " + extraction.why);
        return CheckEntries(c, files);
    }
    if (outcome == "error") {
        if (!extraction.failed)
            return Fail("extraction reported success");
        // For "error", the out/ folder itself is skipped by FilesBelow, so empty means no file was
        // written anywhere; the first leftover file in map order is named.
        return files.empty() ? Pass() : Fail("left " + files.begin()->first);
    }
    if (outcome == "refused") {
        if (!extraction.failed)
            return Fail("no entry was refused");
        // For "refused", at least one entry must have failed while the listed entries, and only
        // those, are still written.
        return CheckEntries(c, files);
    }
    return Fail("unknown outcome " + outcome);
}

} // namespace talvo::vectors
