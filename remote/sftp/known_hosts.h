#pragma once
// Host keys, trusted on first use: the first key a server shows is recorded in an
// OpenSSH-format known_hosts file; later connections must show the same key, and a
// changed key refuses the connection (ESftpError HostKeyChanged). A file that exists
// but cannot be read refuses too (KnownHostsUnusable): it is never silently replaced.

#include <cstdint>
#include <filesystem>
#include <string>

#include <libssh2.h>

namespace talvo {

// Checks the key of a transport whose SSH handshake is done, against the entry for
// host:port ("[host]:port" for a port other than 22), recording it when there is none.
void VerifyHostKey(LIBSSH2_SESSION *ssh, const std::filesystem::path &knownHostsFile, const std::string &host,
                   std::uint16_t port);

} // namespace talvo
