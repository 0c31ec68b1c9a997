#pragma once
// Wall time and peak memory of work done in this process or by external
// commands, for benchmarks that print a command-line tool beside our code.

#include <sys/wait.h>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char **environ;

namespace talvo::bench {

// One of the kernel's figures for this process from /proc/self/status, in KiB.
inline long StatusKiB(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return 0;
}

// Resets the peak resident set, so that the next stretch's own peak can be read
// after it; returns the resident set now. Freed heap goes back to the system
// first: reused, it would hide what the stretch allocates. malloc_trim keeps the
// free tops of the heaps other threads allocate from, so a caller whose
// threads allocate sets M_ARENA_MAX to 1 before it starts any.
inline long StartMemoryWatch()
{
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusKiB("VmRSS");
}

// How far the peak resident set rose above `residentBefore`, in MiB.
inline double PeakRiseMiB(long residentBefore)
{
    return double(StatusKiB("VmHWM") - residentBefore) / 1024;
}

struct TCommandRun {
    double seconds = 0; // from the first start to the last exit
    double peakMiB = 0; // the largest peak resident set of one copy
};

// Starts one copy of `argv` per output file, all at once, each with its
// standard output sent to its file, and waits for all of them. Throws when a
// copy cannot start or does not exit with 0.
//
// Each copy runs under GNU time, which reports its peak resident set: the
// kernel's own figure for a process started from here would include this
// process's peak, which it carries over exec.
inline TCommandRun RunConcurrently(const std::vector<std::string> &argv,
                                   const std::vector<std::filesystem::path> &outputs)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> children;
    for (const auto &output : outputs) {
        std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o", output.string() + ".peak"};
        timed.insert(timed.end(), argv.begin(), argv.end());
        std::vector<char *> args;
        for (auto &arg : timed)
            args.push_back(arg.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t child = 0;
        const int error = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0)
            throw std::runtime_error("cannot start /usr/bin/time (Debian package time)");
        children.push_back(child);
    }
    bool allSucceeded = true;
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        allSucceeded = allSucceeded && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    TCommandRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!allSucceeded)
        throw std::runtime_error(argv[0] + " failed");
    for (const auto &output : outputs) {
        long peakKiB = 0;
        std::ifstream(output.string() + ".peak") >> peakKiB;
        run.peakMiB = std::max(run.peakMiB, double(peakKiB) / 1024);
    }
    return run;
}

} // namespace talvo::bench
