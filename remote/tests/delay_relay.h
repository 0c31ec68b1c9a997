#pragma once
// A TCP relay on a free loopback port that holds every chunk it forwards for a
// fixed time in each direction, with no bandwidth limit of its own: a round
// trip of a real network for peers on loopback (the kernels here have no
// netem). Each direction of each connection has a reader, which stamps what
// arrives with the time it may leave, and a writer, which sends it then; a
// closed side is passed on once what came before it has left.

#include "sftp/stop_signal.h"

#include <chrono>
#include <cstdint>
#include <list>
#include <memory>
#include <thread>

namespace talvo::testing_support {

class TDelayRelay {
public:
    // `roundTrip` is split evenly between the two directions.
    TDelayRelay(std::uint16_t targetPort, std::chrono::microseconds roundTrip);
    ~TDelayRelay();
    TDelayRelay(const TDelayRelay &) = delete;
    TDelayRelay &operator=(const TDelayRelay &) = delete;

    std::uint16_t Port() const { return port_; }

private:
    struct TDirection;
    struct TConnection;

    void Accept();

    std::uint16_t targetPort_;
    std::chrono::microseconds oneWay_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    TStopSignal stop_;
    std::list<std::unique_ptr<TConnection>> connections_;
    std::thread acceptor_;
};

} // namespace talvo::testing_support
