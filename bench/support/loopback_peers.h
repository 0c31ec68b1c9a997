#pragma once
// What the benchmarks that talk to the sshd test peer on loopback share: the
// peers, a local scratch folder, folders of the test account on the server,
// and session tools connected as that account. Needs root (the peers create an
// account and a chroot).

#include "session/sftp_tool.h"
#include "test_peers.h"

#include <filesystem>
#include <memory>
#include <string>

namespace talvo::bench {

class TLoopbackPeers {
public:
    // `name` tells the scratch folder apart: /tmp/talvo-bench-<name>.XXXXXX.
    explicit TLoopbackPeers(const std::string &name);
    ~TLoopbackPeers();
    TLoopbackPeers(const TLoopbackPeers &) = delete;
    TLoopbackPeers &operator=(const TLoopbackPeers &) = delete;

    const testing_support::TTestServers &Servers() const { return peers_.Servers(); }
    const std::filesystem::path &Scratch() const { return scratch_; }

    // The server-side path of the account's folder "/votrecompte/<name>", made empty.
    std::filesystem::path MakeAccountFolder(const std::string &name) const;
    // Gives a folder made by root on the server, and all it holds, to the account.
    void GiveToAccount(const std::filesystem::path &folder) const;

    // What sessions of the test account work with, on `port` (0: the sshd's own).
    TSessionContext SessionOn(std::uint16_t port = 0) const;
    // A session connected as the test account; null when it does not connect.
    // `stop` may be null; without `lang` the log lines have no catalogue text.
    std::unique_ptr<TSFTPTool> Connect(const TStopSignal *stop = nullptr, TLangLookup lang = {},
                                       std::uint16_t port = 0) const;

private:
    testing_support::TTestPeers peers_;
    std::filesystem::path scratch_;
};

} // namespace talvo::bench
