#pragma once
// Whether an address of the service answers, before a form is posted to it.

#include <QString>

#include <chrono>

namespace talvo {

// Requests the address from the server itself (never from a cache) and is
// true when it answers with the status 200 or 401; false for any other
// status, no answer within the time-out, or any failure. Runs a local event
// loop: call it from a thread with a Qt event dispatcher.
bool ProbeUrl(const QString &address, std::chrono::milliseconds timeout);

} // namespace talvo
