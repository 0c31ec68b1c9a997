/*
 * Keeps every block on a circular, doubly linked list anchored at list_. Each block is allocated
 * with a THeader in front of it and linked at the front of the list, and the caller gets the
 * address just past the header. Release and Reallocate step back to the header to unlink it, and
 * the destructor frees whatever is still linked.
 */
#include "sftp/transport_memory.h"

#include <cstdlib>

namespace talvo {

TTransportMemory::~TTransportMemory()
{
    while (list_.next != &list_) {
        THeader *header = list_.next;
        Unlink(header);
        std::free(header);
    }
}

void TTransportMemory::Link(THeader *header)
{
    header->previous = &list_;
    header->next = list_.next;
    list_.next->previous = header;
    list_.next = header;
}

void TTransportMemory::Unlink(THeader *header)
{
    header->previous->next = header->next;
    header->next->previous = header->previous;
}

void *TTransportMemory::Allocate(std::size_t size)
{
    auto *header = static_cast<THeader *>(std::malloc(sizeof(THeader) + size));
    if (!header)
        return nullptr;
    Link(header);
    return header + 1;
}

void *TTransportMemory::Reallocate(void *block, std::size_t size)
{
    if (!block)
        return Allocate(size);
    THeader *header = HeaderOf(block);
    // The header is unlinked before realloc because realloc may move it, which would leave its
    // neighbours pointing at freed memory. It is linked again wherever it ends up.
    Unlink(header);
    auto *moved = static_cast<THeader *>(std::realloc(header, sizeof(THeader) + size));
    Link(moved ? moved : header); // a failed realloc leaves the old block as it was
    return moved ? moved + 1 : nullptr;
}

void TTransportMemory::Release(void *block)
{
    if (!block)
        return;
    THeader *header = HeaderOf(block);
    Unlink(header);
    std::free(header);
}

} // namespace talvo
