#pragma once
// 7-Zip's PPMd coder (the `7zz` program, run as a black box) on the same
// bytes as our own coder: the yardstick printed beside it in the same run.
// Each run is timed from outside, process start included (a few ms against
// seconds of coding); 7zz also checks a CRC-32, which costs little beside PPM.

#include "common/bytes.h"
#include "timed_process.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace talvo::bench {

class SevenZipPpmd {
public:
    // Writes input to a fresh temporary folder, removed by the destructor.
    explicit SevenZipPpmd(ByteSpan input)
        : folder_(std::filesystem::temp_directory_path() / ("bench_ppm_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(folder_);
        std::ofstream out(Input(), std::ios::binary);
        out.write(reinterpret_cast<const char *>(input.data()), std::streamsize(input.size()));
    }
    SevenZipPpmd(const SevenZipPpmd &) = delete;
    SevenZipPpmd &operator=(const SevenZipPpmd &) = delete;
    ~SevenZipPpmd()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Seconds to pack the input into archive, or nothing when 7zz failed.
    std::optional<double> Encode(const std::string &archive, int order, int memoryMB) const
    {
        std::filesystem::remove(folder_ / archive);
        const std::string method =
            "-m0=PPMd:o=" + std::to_string(order) + ":mem=" + std::to_string(memoryMB) + "m";
        return Run({"7zz", "a", "-t7z", "-mmt=1", method, (folder_ / archive).string(), Input().string()});
    }

    // Seconds to decode and check every file of archive.
    std::optional<double> Test(const std::string &archive) const
    {
        return Run({"7zz", "t", "-mmt=1", (folder_ / archive).string()});
    }

private:
    std::filesystem::path Input() const { return folder_ / "corpus.bin"; }

    std::optional<double> Run(const std::vector<std::string> &argv) const
    {
        try {
            return RunConcurrently(argv, {folder_ / "7zz.out"}).seconds;
        } catch (const std::runtime_error &) {
            return std::nullopt;
        }
    }

    std::filesystem::path folder_;
};

} // namespace talvo::bench
