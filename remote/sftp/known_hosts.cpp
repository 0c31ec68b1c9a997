/*
 * Checks a server's host key against an OpenSSH-format known_hosts file and, when the host has no
 * entry, adds the key and rewrites the file. VerifyHostKey turns the session's key type into a
 * known-host type mask and reads the file under a process-wide mutex; libssh2 then does the
 * comparison. A match returns. A mismatch, or a file that cannot be read, added to, written or
 * checked, throws ESftpError. A rewrite goes to a temporary file beside the original, which is
 * then renamed over it.
 */
#include "sftp/known_hosts.h"

#include "sftp/local_file.h"
#include "sftp/sftp_error.h"

#include <memory>
#include <mutex>

namespace talvo {

namespace {

// Connections of several threads may record keys at once; within the process they
// take turns so that one record cannot overwrite another.
std::mutex knownHostsMutex;

// Frees the libssh2 known-hosts list when the unique_ptr goes away, including when VerifyHostKey
// is left by a throw.
struct TKnownHostsDeleter {
    void operator()(LIBSSH2_KNOWNHOSTS *hosts) const { libssh2_knownhost_free(hosts); }
};
using TKnownHosts = std::unique_ptr<LIBSSH2_KNOWNHOSTS, TKnownHostsDeleter>;

// Maps the session's host-key type to the matching known-host key flag. Any other type throws, so
// no check runs with a mask that lacks a key type.
int KnownHostKeyType(int hostKeyType)
{
    switch (hostKeyType) {
    case LIBSSH2_HOSTKEY_TYPE_RSA:
        return LIBSSH2_KNOWNHOST_KEY_SSHRSA;
    case LIBSSH2_HOSTKEY_TYPE_DSS:
        return LIBSSH2_KNOWNHOST_KEY_SSHDSS;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_256:
        return LIBSSH2_KNOWNHOST_KEY_ECDSA_256;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_384:
        return LIBSSH2_KNOWNHOST_KEY_ECDSA_384;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_521:
        return LIBSSH2_KNOWNHOST_KEY_ECDSA_521;
    case LIBSSH2_HOSTKEY_TYPE_ED25519:
        return LIBSSH2_KNOWNHOST_KEY_ED25519;
    default:
        throw ESftpError(TSftpFailure::SshNegotiationFailed, "server host key of an unknown type");
    }
}

std::string EntryName(const std::string &host, std::uint16_t port)
{
    // Port 22 is written as the bare host and other ports in the bracketed form, so host h on port
    // 2222 gives "[h]:2222".
    return port == 22 ? host : "[" + host + "]:" + std::to_string(port);
}

// Written beside the file and renamed over it, so a crash leaves the old file whole.
void WriteKnownHosts(LIBSSH2_KNOWNHOSTS *hosts, const std::filesystem::path &file)
{
    // A failure to create the folder is ignored here; it then shows up as the write failing below.
    std::error_code ignored;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ignored);
    const std::filesystem::path temporary = TemporaryPathBeside(file);
    if (libssh2_knownhost_writefile(hosts, temporary.c_str(), LIBSSH2_KNOWNHOST_FILE_OPENSSH) != 0)
        throw ESftpError(TSftpFailure::KnownHostsUnusable, "cannot write " + temporary.string());
    std::error_code error;
    // On error the temporary file is removed so that it does not stay beside the known_hosts file.
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, ignored);
        throw ESftpError(TSftpFailure::KnownHostsUnusable,
                         "cannot replace " + file.string() + ": " + error.message());
    }
}

} // namespace

void VerifyHostKey(LIBSSH2_SESSION *ssh, const std::filesystem::path &knownHostsFile, const std::string &host,
                   std::uint16_t port)
{
    std::size_t keyLength = 0;
    int hostKeyType = 0;
    const char *key = libssh2_session_hostkey(ssh, &keyLength, &hostKeyType);
    if (!key)
        throw ESftpError(TSftpFailure::SshNegotiationFailed, "server showed no host key");
    // Plain (unhashed) host names, raw key bytes, and the key's own type.
    const int typeMask =
        LIBSSH2_KNOWNHOST_TYPE_PLAIN | LIBSSH2_KNOWNHOST_KEYENC_RAW | KnownHostKeyType(hostKeyType);

    // The lock is held through the read, the check, the add and the write, so two threads adding
    // keys cannot each write a list that lacks the other's entry.
    const std::lock_guard lock(knownHostsMutex);
    const TKnownHosts hosts(libssh2_knownhost_init(ssh));
    if (!hosts)
        throw ESftpError(TSftpFailure::KnownHostsUnusable, "cannot allocate the known hosts list");
    // A missing file counts as an empty list; only an existing file that fails to parse throws.
    if (std::filesystem::exists(knownHostsFile) &&
        libssh2_knownhost_readfile(hosts.get(), knownHostsFile.c_str(), LIBSSH2_KNOWNHOST_FILE_OPENSSH) < 0)
        throw ESftpError(TSftpFailure::KnownHostsUnusable, "cannot read " + knownHostsFile.string());

    libssh2_knownhost *entry = nullptr;
    switch (libssh2_knownhost_checkp(hosts.get(), host.c_str(), port, key, keyLength, typeMask, &entry)) {
    case LIBSSH2_KNOWNHOST_CHECK_MATCH:
        return;
    case LIBSSH2_KNOWNHOST_CHECK_MISMATCH:
        throw ESftpError(TSftpFailure::HostKeyChanged, "the key of " + EntryName(host, port) +
                                                           " differs from the one in " +
                                                           knownHostsFile.string());
    case LIBSSH2_KNOWNHOST_CHECK_NOTFOUND:
        // The port is already part of the entry name, so addc gets no salt and no comment.
        if (libssh2_knownhost_addc(hosts.get(), EntryName(host, port).c_str(), nullptr, key, keyLength,
                                   nullptr, 0, typeMask, nullptr) != 0)
            throw ESftpError(TSftpFailure::KnownHostsUnusable,
                             "cannot add the key of " + EntryName(host, port));
        WriteKnownHosts(hosts.get(), knownHostsFile);
        return;
    default:
        throw ESftpError(TSftpFailure::KnownHostsUnusable,
                         "cannot check the key of " + EntryName(host, port));
    }
}

} // namespace talvo
