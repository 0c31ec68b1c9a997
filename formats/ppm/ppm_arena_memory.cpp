/*
 * Keeps one anonymous private mapping per thread and returns it while it is large enough. A larger
 * request unmaps it and maps anew, and the mapping is removed when the thread ends.
 */
#include "ppm_arena_memory.h"

#include <sys/mman.h>

namespace talvo::ppm {
namespace {

class ThreadArena {
public:
    ThreadArena() = default;
    ThreadArena(const ThreadArena &) = delete;
    ThreadArena &operator=(const ThreadArena &) = delete;
    ~ThreadArena() { Release(); }

    Byte *Reserve(std::size_t bytes)
    {
        // A smaller request reuses the bigger mapping unchanged.
        if (bytes <= size_)
            return data_;
        // The old mapping is dropped first, so after a failed mmap the thread holds none.
        Release();
        void *mapped =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        data_ = static_cast<Byte *>(mapped);
        size_ = bytes;
        return data_;
    }

private:
    void Release()
    {
        if (data_ != nullptr)
            munmap(data_, size_);
        data_ = nullptr;
        size_ = 0;
    }

    Byte *data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace

Byte *ArenaMemoryForThisThread(std::size_t bytes)
{
    thread_local ThreadArena arena;
    return arena.Reserve(bytes);
}

} // namespace talvo::ppm
