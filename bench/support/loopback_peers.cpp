/*
 * Gives one benchmark a scratch folder of its own and opens SFTP sessions against the loopback
 * test sshd. The constructor makes the scratch folder and the destructor removes it; each session
 * keeps its known-hosts file there. A caller makes a folder in the account's chroot with
 * MakeAccountFolder, fills it, then passes it to GiveToAccount before a session lists it.
 */
#include "loopback_peers.h"

#include "session/sftp_result.h"

#include <unistd.h>

namespace talvo::bench {

TLoopbackPeers::TLoopbackPeers(const std::string &name)
{
    std::string pattern = "/tmp/talvo-bench-" + name + ".XXXXXX";
    // mkdtemp rewrites the XXXXXX in the buffer itself, so the scratch path is read back from
    // pattern only after it succeeds.
    if (!::mkdtemp(pattern.data()))
        throw std::filesystem::filesystem_error("cannot make a scratch folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    scratch_ = pattern;
}

TLoopbackPeers::~TLoopbackPeers()
{
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
}

std::filesystem::path TLoopbackPeers::MakeAccountFolder(const std::string &name) const
{
    const auto folder = Servers().chroot / "votrecompte" / name;
    // Emptied first, so files left by an earlier run are not listed again.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void TLoopbackPeers::GiveToAccount(const std::filesystem::path &folder) const
{
    // Every entry inside the folder is handed over, then the folder itself.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder))
        testing_support::GiveToAccount(Servers(), entry.path());
    testing_support::GiveToAccount(Servers(), folder);
}

TSessionContext TLoopbackPeers::SessionOn(std::uint16_t port) const
{
    TSessionSettings settings;
    settings.server = QStringLiteral("127.0.0.1");
    settings.serverNaming = ServerNaming(QString());
    settings.login = QString::fromStdString(Servers().user);
    settings.password = QString::fromStdString(Servers().password);
    // Port 0 means the peers' own SFTP port.
    settings.port = port ? port : Servers().sftpPort;
    settings.attemptsMax = 1;
    TSessionContext context;
    context.settings = settings;
    context.knownHostsFile = scratch_ / "known_hosts";
    return context;
}

std::unique_ptr<TSFTPTool> TLoopbackPeers::Connect(const TStopSignal *stop, TLangLookup lang,
                                                   std::uint16_t port) const
{
    // With no lookup given, every text key maps to an empty string.
    if (!lang)
        lang = [](const QString &) { return QString(); };
    auto tool = std::make_unique<TSFTPTool>(stop, std::move(lang), SessionOn(port));
    // A tool that fails to connect is destroyed here and the caller gets null.
    return tool->Connect() == srOk ? std::move(tool) : nullptr;
}

} // namespace talvo::bench
