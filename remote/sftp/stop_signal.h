#pragma once
// A stop request that a blocked network wait notices at once: the waits poll its
// descriptor beside the socket. Requested from any thread; once requested it stays so.

#include <chrono>

namespace talvo {

class TStopSignal {
public:
    TStopSignal();
    ~TStopSignal();
    TStopSignal(const TStopSignal &) = delete;
    TStopSignal &operator=(const TStopSignal &) = delete;

    void Request();
    bool IsRequested() const;
    // Becomes readable when Request has been called.
    int Descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

// Waits for the pause to pass; true as soon as the stop request (the signal may be
// null: then it only waits) arrives first.
bool StopRequestedWithin(std::chrono::nanoseconds pause, const TStopSignal *stop);

} // namespace talvo
