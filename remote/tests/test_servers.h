#pragma once
// The test peers, started on first use and stopped when the test program ends.
// They need root: without it TestServers() is null and the tests skip.

#include "sftp/sftp_client.h"
#include "test_peers.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace talvo::testing_support {

const TTestServers *TestServers();

// A folder of its own for each test: removed at the end.
class TScratchFolder {
public:
    TScratchFolder();
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder &) = delete;
    TScratchFolder &operator=(const TScratchFolder &) = delete;
    const std::filesystem::path &Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Base of the tests against the peers: skips without root, gives each test a local
// scratch folder and a remote folder "/votrecompte/<test name>" owned by the account.
class TServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the client for a direct connection to sshd with a known_hosts file of this test.
    void Configure(TSFTPClientComponent &client) const;
    // The remote path of a name in this test's remote folder, and where it lies on disk.
    std::string RemotePath(const std::string &name) const;
    std::filesystem::path ServerSide(const std::string &name) const;
    // Makes a file or folder in this test's remote folder, owned by the account.
    void PutServerFile(const std::string &name, const std::string &content) const;
    void PutServerFolder(const std::string &name) const;
    // Runs OpenSSH's sftp with a batch of commands; returns its exit status.
    int RunOpenSshSftp(const std::string &batch) const;

    const TTestServers *servers_ = nullptr;
    std::unique_ptr<TScratchFolder> local_;
    std::string folder_;
};

std::string ReadWholeFile(const std::filesystem::path &path);
void WriteWholeFile(const std::filesystem::path &path, const std::string &content);
// sha256sum's answer for a file.
std::string Sha256Sum(const std::filesystem::path &path);
// Incompressible bytes from a seeded generator, so that compression cannot hide a fault.
std::string PatternBytes(std::size_t size, unsigned seed = 1);

} // namespace talvo::testing_support
