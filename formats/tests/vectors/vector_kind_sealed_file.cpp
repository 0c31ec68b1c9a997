// Vector kind "sealed_file": read `file` into a new destination in a private folder.
#include "vector_kinds.h"

#include "sealed/seal_error.h"
#include "sealedfile/sealed_file_reader.h"

#include <optional>
#include <stdlib.h>

namespace talvo::vectors {

namespace {

namespace fs = std::filesystem;

class TTemporaryFolder {
public:
    TTemporaryFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "talvo-vector-XXXXXX").string();
        // mkdtemp replaces XXXXXX and creates the folder, so each case reads into a folder no
        // other case shares.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TTemporaryFolder()
    {
        std::error_code ignored;
        // The error_code form keeps the destructor from throwing when removal fails.
        fs::remove_all(path_, ignored);
    }
    // Not copyable, so the folder is removed once.
    TTemporaryFolder(const TTemporaryFolder &) = delete;
    TTemporaryFolder &operator=(const TTemporaryFolder &) = delete;

    const fs::path &Path() const { return path_; }

private:
    fs::path path_;
};

struct TRun {
    std::optional<THugeFileResult> result;
    std::string error;
    std::vector<int> progress;
    bool destExists = false;
    Bytes dest;
};

TRun ReadSealedFile(const VectorCase &c, const fs::path &dest)
{
    // Without cancel_after_calls the count is 0 and never matches, since the progress list has at
    // least one entry when compared.
    const int cancelOnCall = c.json.value("cancel_after_calls", 0);
    // key_hash_open is required here and cast straight to TKeyHash, unlike the sealed-buffer
    // runners.
    const auto keyHash = TKeyHash(c.json.at("key_hash_open").get<int>());
    const Bytes pass = c.PassPhrase();
    TRun run;
    auto onProgress = [&](int percent, bool &cancel) {
        run.progress.push_back(percent);
        cancel = int(run.progress.size()) == cancelOnCall;
    };
    try {
        // The worker count is left to the reader's default, and only ESealError is turned into a
        // message.
        run.result = SealDecompressAndDecryptHugeFile(c.PathOf("file"), dest, pass, keyHash, onProgress);
    } catch (const ESealError &e) {
        run.error = e.what();
    }
    run.destExists = fs::exists(dest);
    if (run.destExists)
        run.dest = ReadFileBytes(dest);
    return run;
}

std::string Replace(std::string text, const std::string &placeholder, const std::string &value)
{
    // Only the first occurrence is replaced: in "{source} and {source}" the second placeholder
    // stays.
    if (const auto at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

VectorResult Judge(const VectorCase &c, const TRun &run, const fs::path &dest)
{
    const auto &expected = c.Expected();
    // dest_exists, when given, is checked before the outcome, for errors and successes alike.
    if (expected.contains("dest_exists") && expected["dest_exists"].get<bool>() != run.destExists)
        return Fail(run.destExists ? "destination left behind" : "destination missing");
    if (c.Outcome() == "error") {
        if (run.result)
            return Fail("read without raising");
        // {source} and {dest} become this run's paths, since the destination lives in a temporary
        // folder whose name differs on each run.
        const auto message =
            Replace(Replace(expected.at("message").get<std::string>(), "{source}", c.PathOf("file").string()),
                    "{dest}", dest.string());
        return run.error == message ? Pass()
                                    : Fail("message \"" + run.error + "\", expected \"" + message + "\"");
    }
    if (c.Outcome() != "ok")
        return Fail("outcome \"" + c.Outcome() + "\" does not apply to a sealed file");
    if (!run.result)
        return Fail("raised: " + run.error);
    // The presence of the key, not its value, decides that the read must report Cancelled.
    const bool cancelled = c.json.contains("cancel_after_calls");
    if (*run.result != (cancelled ? THugeFileResult::Cancelled : THugeFileResult::Completed))
        return Fail(cancelled ? "the cancel was not reported" : "reported as cancelled");
    if (expected.contains("progress") && expected["progress"].get<std::vector<int>>() != run.progress)
        return Fail("progress percentages differ");
    return CheckPlain(c, run.dest);
}

} // namespace

VectorResult RunSealedFileCase(const VectorCase &c)
{
    // The folder outlives Judge, so the destination is read and judged before the destructor
    // removes it.
    const TTemporaryFolder folder;
    const auto dest = folder.Path() / "restored.bin";
    return Judge(c, ReadSealedFile(c, dest), dest);
}

} // namespace talvo::vectors
