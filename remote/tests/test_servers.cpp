/*
 * Registers a gtest global environment that starts TTestPeers on the first TestServers() call, and
 * only when running as root; its TearDown stops them when the program ends. TServerTest builds on
 * it: SetUp skips without peers, and otherwise makes a local scratch folder and a remote folder
 * named after the test under the chroot. The remote folder is given to the account, and TearDown
 * removes it. The free helpers read, write, hash and generate file contents for the tests.
 */
#include "test_servers.h"

#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace talvo::testing_support {

namespace {

class TServersEnvironment : public ::testing::Environment {
public:
    // started_ is set even when not root, so a non-root run never retries. If the TTestPeers
    // constructor throws, started_ stays false and the next call tries again.
    const TTestServers *Start()
    {
        if (!started_ && ::geteuid() == 0)
            peers_ = std::make_unique<TTestPeers>();
        started_ = true;
        return peers_ ? &peers_->Servers() : nullptr;
    }

    // Dropping the peers runs their destructor, which stops the servers.
    void TearDown() override { peers_.reset(); }

private:
    bool started_ = false;
    std::unique_ptr<TTestPeers> peers_;
};

// AddGlobalTestEnvironment owns the environment and returns it. This static initialisation
// registers it before any test runs.
TServersEnvironment *const environment =
    dynamic_cast<TServersEnvironment *>(::testing::AddGlobalTestEnvironment(new TServersEnvironment));

} // namespace

const TTestServers *TestServers()
{
    return environment->Start();
}

TScratchFolder::TScratchFolder()
{
    // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern lives in a writable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "talvo-remote.XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TScratchFolder::~TScratchFolder()
{
    // Errors are swallowed so the destructor cannot throw.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TServerTest::SetUp()
{
    servers_ = TestServers();
    // After GTEST_SKIP in SetUp, TearDown still runs; that is why TearDown checks servers_.
    if (!servers_)
        GTEST_SKIP() << "needs root: the test peers create an account and a chroot (CI runs as root)";
    local_ = std::make_unique<TScratchFolder>();
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterized test names hold '/', which would otherwise make nested folders.
    for (char &c : folder_)
        if (c == '/')
            c = '_';
    // Root creates the folder, so it is then handed to the account, which the client logs in as.
    const std::filesystem::path folder = servers_->chroot / "votrecompte" / folder_;
    std::filesystem::create_directories(folder);
    GiveToAccount(*servers_, folder);
}

void TServerTest::TearDown()
{
    if (!servers_)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(servers_->chroot / "votrecompte" / folder_, ignored);
}

void TServerTest::Configure(TSFTPClientComponent &client) const
{
    client.Address = "127.0.0.1";
    client.Port = servers_->sftpPort;
    client.Username = servers_->user;
    client.Password = servers_->password;
    client.SocketTimeout = 20000;
    // The known_hosts file is in the per-test scratch folder, so each test starts with no known
    // hosts.
    client.KnownHostsFile = local_->Path() / "known_hosts";
}

std::string TServerTest::RemotePath(const std::string &name) const
{
    // An empty name gives the folder itself; for example "a" gives "/votrecompte/Suite.Test/a".
    return "/votrecompte/" + folder_ + (name.empty() ? "" : "/" + name);
}

std::filesystem::path TServerTest::ServerSide(const std::string &name) const
{
    return servers_->chroot / "votrecompte" / folder_ / name;
}

void TServerTest::PutServerFile(const std::string &name, const std::string &content) const
{
    const auto path = ServerSide(name);
    WriteWholeFile(path, content);
    GiveToAccount(*servers_, path);
}

void TServerTest::PutServerFolder(const std::string &name) const
{
    std::filesystem::create_directory(ServerSide(name));
    GiveToAccount(*servers_, ServerSide(name));
}

int TServerTest::RunOpenSshSftp(const std::string &batch) const
{
    return testing_support::RunOpenSshSftp(*servers_, local_->Path(), batch);
}

std::string ReadWholeFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteWholeFile(const std::filesystem::path &path, const std::string &content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), std::streamsize(content.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string Sha256Sum(const std::filesystem::path &path)
{
    int status = 0;
    const std::string output = CaptureCommand("sha256sum '" + path.string() + "'", status);
    // Keeps the first field of sha256sum's output, the hex digest. On failure it returns a text
    // that no digest equals, so comparisons fail.
    return status == 0 ? output.substr(0, output.find(' ')) : "sha256sum failed";
}

std::string PatternBytes(std::size_t size, unsigned seed)
{
    // A fixed seed gives the same bytes on every run; each byte is the low 8 bits of one draw.
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char &c : bytes)
        c = char(generator() & 0xFF);
    return bytes;
}

} // namespace talvo::testing_support
