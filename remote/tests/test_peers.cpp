/*
 * Starts the real test peers by running the servers script with "start", takes the first line of
 * its output as the run folder and fills TTestServers from the KEY=VALUE lines of servers.env
 * there; the destructor runs the script with "stop" on that folder. CaptureCommand is the shell
 * runner both use. GiveToAccount hands root-made paths to the account, and RunOpenSshSftp drives
 * OpenSSH's sftp non-interactively through files it writes in a scratch folder.
 */
#include "test_peers.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <pwd.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace talvo::testing_support {

namespace {

// Built from the TALVO_TESTDATA_DIR macro: the scripts folder is a sibling of the test data
// folder.
const std::filesystem::path kScript =
    std::filesystem::path(TALVO_TESTDATA_DIR) / ".." / "scripts" / "test-servers.sh";

// Splits each line at its first '=', so "A=b=c" gives key "A" and value "b=c". Lines without '='
// are dropped, and a repeated key keeps its last value. A file that cannot be opened yields an
// empty map.
std::map<std::string, std::string> ReadEnvironmentFile(const std::filesystem::path &path)
{
    std::map<std::string, std::string> values;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

// Truncates any older content; throws when the stream failed, either on opening or on writing.
void WriteText(const std::filesystem::path &path, const std::string &text)
{
    std::ofstream out(path, std::ios::trunc);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

// Runs the command through the shell and reads all of its output before pclose, so the child never
// blocks on a full pipe. `status` is pclose's wait status, so 0 means a normal exit with code 0. A
// failed popen gives -1 and empty output.
std::string CaptureCommand(const std::string &command, int &status)
{
    FILE *pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return {};
    }
    std::string output;
    std::array<char, 4096> chunk{};
    std::size_t count = 0;
    while ((count = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
        output.append(chunk.data(), count);
    status = ::pclose(pipe);
    return output;
}

TTestPeers::TTestPeers()
{
    int status = 0;
    // The script path is single-quoted so that spaces in it stay one shell word.
    const std::string output = CaptureCommand("'" + kScript.string() + "' start", status);
    if (status != 0)
        throw std::runtime_error("scripts/test-servers.sh start failed with status " +
                                 std::to_string(status));
    // Without a newline, find returns npos and the whole output is taken.
    runFolder_ = output.substr(0, output.find('\n'));
    const auto values = ReadEnvironmentFile(runFolder_ / "servers.env");
    // at throws std::out_of_range when a key is missing, and stoi throws on a value that is not a
    // number.
    auto port = [&](const char *name) { return std::uint16_t(std::stoi(values.at(name))); };
    servers_.sftpPort = port("TALVO_SFTP_PORT");
    servers_.socksPort = port("TALVO_SOCKS_PORT");
    servers_.socksAuthPort = port("TALVO_SOCKS_AUTH_PORT");
    servers_.httpProxyPort = port("TALVO_HTTP_PROXY_PORT");
    servers_.httpProxyAuthPort = port("TALVO_HTTP_PROXY_AUTH_PORT");
    servers_.user = values.at("TALVO_SFTP_USER");
    servers_.password = values.at("TALVO_SFTP_PASSWORD");
    // Splits the logins on whitespace.
    std::istringstream logins(values.at("TALVO_SFTP_SERVICE_LOGINS"));
    for (std::string login; logins >> login;)
        servers_.serviceLogins.push_back(login);
    servers_.chroot = values.at("TALVO_SFTP_CHROOT");
    servers_.hostPublicKey = values.at("TALVO_SFTP_HOST_KEY");
    // The web entries are optional; once TALVO_WEB_ROOT is present, TALVO_WEB_CA must be present
    // too, or at throws.
    if (const auto web = values.find("TALVO_WEB_ROOT"); web != values.end()) {
        servers_.webRoot = web->second;
        servers_.webAuthority = values.at("TALVO_WEB_CA");
    }
}

// The stop status is ignored, so the destructor never throws for a failed stop.
TTestPeers::~TTestPeers()
{
    int status = 0;
    CaptureCommand("'" + kScript.string() + "' stop '" + runFolder_.string() + "'", status);
}

void GiveToAccount(const TTestServers &servers, const std::filesystem::path &path)
{
    // getpwnam gives null for an unknown account; that and a failed chown both throw.
    const passwd *account = ::getpwnam(servers.user.c_str());
    if (!account || ::chown(path.c_str(), account->pw_uid, account->pw_gid) != 0)
        throw std::runtime_error("cannot give " + path.string() + " to the test account");
}

int RunOpenSshSftp(const TTestServers &servers, const std::filesystem::path &scratch,
                   const std::string &batch, bool compression, std::uint16_t port)
{
    // The askpass helper only prints the password file, so sftp gets the password without a
    // terminal. Together with the forced askpass and BatchMode=no, password authentication works
    // while -b runs the batch.
    const auto askpass = scratch / "askpass.sh";
    const auto passwordFile = scratch / "password";
    WriteText(passwordFile, servers.password);
    WriteText(askpass, "#!/bin/sh\ncat '" + passwordFile.string() + "'\n");
    // Sets the mode to read, write and execute for the owner only, so the helper can be run.
    std::filesystem::permissions(askpass, std::filesystem::perms::owner_all);
    const auto batchFile = scratch / "batch.txt";
    WriteText(batchFile, batch);
    // accept-new records the host key on first contact in a known_hosts file private to the
    // scratch folder. `port` 0 falls back to sftpPort, and all output is discarded.
    const std::string command =
        "SSH_ASKPASS='" + askpass.string() +
        "' SSH_ASKPASS_REQUIRE=force DISPLAY=none sftp -q -o BatchMode=no" + (compression ? " -C" : "") +
        " -o StrictHostKeyChecking=accept-new -o UserKnownHostsFile='" +
        (scratch / "openssh_known_hosts").string() + "' -P " +
        std::to_string(port ? port : servers.sftpPort) + " -b '" + batchFile.string() + "' " + servers.user +
        "@127.0.0.1 </dev/null >/dev/null 2>&1";
    // std::system's result is a wait status like pclose's, not the bare exit code.
    return std::system(command.c_str());
}

} // namespace talvo::testing_support
