/*
 * Prepares the sshd test peer's chroot for one account set in a fixed order. It empties the
 * chroot, copies the store without its manifest, sets the manifest's server times, makes
 * everything read-only, and finally cuts the files named unreadable down to owner read. The
 * unreadable step must come after the read-only pass, because that pass would give those files
 * back read access for group and others.
 */
#include "account_server.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo::testing_support {

namespace fs = std::filesystem;

namespace {

void EmptyFolder(const fs::path &folder)
{
    for (const auto &entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
}

void CopyStore(const fs::path &from, const fs::path &to)
{
    for (const auto &entry : fs::directory_iterator(from))
        if (entry.path().filename() != "manifest.json")
            fs::copy(entry.path(), to / entry.path().filename(),
                     fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

// Root owns the copy already (the test runs as root); nobody may change it.
void MakeReadOnly(const fs::path &folder)
{
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const auto enter = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        // fs::permissions follows symlinks, so changing a link would change its target instead.
        if (entry.is_symlink())
            continue;
        fs::permissions(entry.path(), entry.is_directory() ? readOnly | enter : readOnly);
    }
}

fs::path Served(const fs::path &chroot, const QString &remotePath)
{
    // relative_path drops the leading '/', so "/a/b" lands at chroot/a/b. Without it, the '/'
    // operator would throw the chroot away.
    return chroot / fs::path(remotePath.toStdString()).relative_path();
}

QString MakeUnreadable(const fs::path &chroot, const TAccountSet &set)
{
    for (const QString &path : set.unreadableFiles) {
        std::error_code error;
        fs::permissions(Served(chroot, path), fs::perms::owner_read, error);
        if (error)
            return QStringLiteral("unreadable_files names %1, which the set does not hold").arg(path);
    }
    return {};
}

QString SetServerTimes(const fs::path &chroot, const TAccountSet &set)
{
    for (const auto &file : set.remoteFiles) {
        const fs::path local = Served(chroot, file.path);
        // Both the access time and the modification time become the server time, and
        // AT_SYMLINK_NOFOLLOW sets a link's own times. The first failure stops the pass and is
        // reported as a name that the store lacks.
        const timespec times[2] = {{file.serverMtime, 0}, {file.serverMtime, 0}};
        if (::utimensat(AT_FDCWD, local.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
            return QStringLiteral("remote_files names %1, which the set does not hold").arg(file.path);
    }
    return {};
}

} // namespace

QString ServeAccountSet(const TTestServers &servers, const TAccountSet &set)
{
    try {
        EmptyFolder(servers.chroot);
        CopyStore(set.folder, servers.chroot);
        const QString timesError = SetServerTimes(servers.chroot, set);
        MakeReadOnly(servers.chroot);
        const QString unreadableError = MakeUnreadable(servers.chroot, set);
        // The read-only and unreadable passes still run after a times error, but a times error
        // takes precedence in what is reported.
        return timesError.isEmpty() ? unreadableError : timesError;
    } catch (const std::exception &error) {
        // A filesystem_error from the copy or from a directory walk ends up here.
        return QStringLiteral("cannot copy the store into the server's chroot: %1").arg(QString::fromUtf8(error.what()));
    }
}

} // namespace talvo::testing_support
