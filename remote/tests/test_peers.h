#pragma once
// The real peers of the remote tests and benchmarks (sshd, two danted, two tinyproxy),
// started by scripts/test-servers.sh and stopped when the object goes. Needs root.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace talvo::testing_support {

struct TTestServers {
    std::uint16_t sftpPort = 0;
    std::uint16_t socksPort = 0;         // SOCKS 4 and 5 without authentication
    std::uint16_t socksAuthPort = 0;     // SOCKS 5 with user name and password
    std::uint16_t httpProxyPort = 0;     // HTTP CONNECT without authentication
    std::uint16_t httpProxyAuthPort = 0; // HTTP CONNECT with Basic authentication
    std::string user;                    // the SFTP account, also the proxies' user
    std::string password;
    // More names of the same account in the service's login form (one "@"),
    // with the same password: what an account of the program is named by.
    std::vector<std::string> serviceLogins;
    std::filesystem::path chroot;        // what the server shows as "/"
    std::filesystem::path hostPublicKey; // the server's ed25519 key, OpenSSH format
    // The fake of the service's web interface, when the script started it
    // (TALVO_BUILD_DIR set): its root address and the CA to trust; else empty.
    std::string webRoot;
    std::filesystem::path webAuthority;
};

class TTestPeers {
public:
    // Throws when the script fails.
    TTestPeers();
    ~TTestPeers();
    TTestPeers(const TTestPeers &) = delete;
    TTestPeers &operator=(const TTestPeers &) = delete;

    const TTestServers &Servers() const { return servers_; }

private:
    std::filesystem::path runFolder_;
    TTestServers servers_;
};

// Runs a shell command and returns its standard output; its status goes to `status`.
std::string CaptureCommand(const std::string &command, int &status);

// Gives a file or folder that root made in the server's tree to the test account.
void GiveToAccount(const TTestServers &servers, const std::filesystem::path &path);

// Runs OpenSSH's sftp as the test account with a batch of commands, from a scratch
// folder that holds its password helper and known_hosts; returns its exit status.
// `port` 0 is the sshd's own (another: a relay to it on loopback).
int RunOpenSshSftp(const TTestServers &servers, const std::filesystem::path &scratch,
                   const std::string &batch, bool compression = false, std::uint16_t port = 0);

} // namespace talvo::testing_support
