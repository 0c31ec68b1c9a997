// The test peers as a program, for a person trying the explorer and for the
// documentation pictures: starts the peers (scripts/test-servers.sh; the
// fake web interface too when TALVO_BUILD_DIR names the build), serves an
// account set with the sshd peer, optionally writes a throwaway
// configuration whose account reaches it, prints the servers as
// NAME=value lines ending with "READY", and stops the peers at the end of
// its standard input or on SIGINT, SIGTERM or SIGHUP. Needs root.
//
//   talvo-test-peers ACCOUNT_SET_FOLDER [TRY_FOLDER [LANGUAGE_CODE]]
#include "account_server.h"
#include "account_set.h"
#include "test_peers.h"
#include "try_configuration.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <unistd.h>

using namespace talvo::testing_support;
namespace fs = std::filesystem;

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int)
{
    stopRequested = 1;
}

// Without SA_RESTART a signal ends the blocking read below.
void HandleStopSignals()
{
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

void WaitForStop()
{
    char chunk[256];
    while (!stopRequested && ::read(STDIN_FILENO, chunk, sizeof chunk) > 0) {
    }
}

// The served store is read-only; the online disk and the log folder become
// the account's, so that deleting and uploading can be tried.
void OpenWritablePlaces(const TTestServers &servers)
{
    for (const char *place : {"_share", "_log"}) {
        const fs::path folder = servers.chroot / "votrecompte" / place;
        if (!fs::exists(folder))
            continue;
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
        GiveToAccount(servers, folder);
        for (const auto &entry : fs::recursive_directory_iterator(folder)) {
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
            GiveToAccount(servers, entry.path());
        }
    }
}

void PrintServers(const TTestServers &servers)
{
    std::string logins;
    for (const std::string &login : servers.serviceLogins)
        logins += (logins.empty() ? "" : " ") + login;
    std::cout << "TALVO_SFTP_PORT=" << servers.sftpPort << "\nTALVO_SFTP_USER=" << servers.user
              << "\nTALVO_SFTP_SERVICE_LOGINS=" << logins << "\nTALVO_SOCKS_PORT=" << servers.socksPort
              << "\nTALVO_SOCKS_AUTH_PORT=" << servers.socksAuthPort
              << "\nTALVO_HTTP_PROXY_PORT=" << servers.httpProxyPort
              << "\nTALVO_HTTP_PROXY_AUTH_PORT=" << servers.httpProxyAuthPort
              << "\nTALVO_WEB_ROOT=" << servers.webRoot << "\nREADY" << std::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: talvo-test-peers ACCOUNT_SET_FOLDER [TRY_FOLDER [LANGUAGE_CODE]]\n");
        return 2;
    }
    if (::geteuid() != 0) {
        std::fprintf(stderr, "talvo-test-peers: the test sshd needs root; run it as root\n");
        return 1;
    }
    HandleStopSignals();
    try {
        const fs::path setFolder = fs::absolute(argv[1]);
        const TAccountSet set = LoadAccountSet(setFolder / "manifest.json", setFolder.parent_path());
        if (!set.loadError.isEmpty())
            throw std::runtime_error(set.loadError.toStdString());
        TTestPeers peers;
        if (const QString failure = ServeAccountSet(peers.Servers(), set); !failure.isEmpty())
            throw std::runtime_error(failure.toStdString());
        OpenWritablePlaces(peers.Servers());
        // The account's right PIN: a scenario's may be a wrong one on purpose.
        if (argc >= 3)
            WriteTryConfiguration(peers.Servers(),
                                  {QString::fromLocal8Bit(argv[2]), set.pin,
                                   argc == 4 ? QString::fromLatin1(argv[3]) : QStringLiteral("FRA")});
        PrintServers(peers.Servers());
        WaitForStop();
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "talvo-test-peers: %s\n", error.what());
        return 1;
    }
}
