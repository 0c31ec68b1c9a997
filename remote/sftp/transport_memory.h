#pragma once
// The memory of one SSH transport. libssh2 1.10 frees an SFTP handle only once
// the server has answered its close, so a connection that dies with a transfer
// under way leaves the handle and its queued requests behind. Every block the
// transport allocates is kept on a list here, and what is still there when the
// transport ends is released with it.

#include <cstddef>

namespace talvo {

class TTransportMemory {
public:
    TTransportMemory() = default;
    ~TTransportMemory();
    TTransportMemory(const TTransportMemory &) = delete;
    TTransportMemory &operator=(const TTransportMemory &) = delete;

    void *Allocate(std::size_t size);
    void *Reallocate(void *block, std::size_t size);
    void Release(void *block);

private:
    struct alignas(std::max_align_t) THeader {
        THeader *previous;
        THeader *next;
    };

    static THeader *HeaderOf(void *block) { return static_cast<THeader *>(block) - 1; }
    void Link(THeader *header);
    static void Unlink(THeader *header);

    THeader list_{&list_, &list_}; // the ring's anchor, never allocated
};

} // namespace talvo
