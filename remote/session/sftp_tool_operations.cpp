// The remote operations other than transfers, each as: path handling, the client
// call, and the rows that classify its failure (failure_rows.cpp).

#include "session/sftp_tool.h"

#include "session/backup_names.h"
#include "session/sftp_result.h"

namespace talvo {

namespace {

// Wraps the client's folder, listing, rename, delete and attribute calls. Each public method
// shapes its path, either absolute or relative to CurrentDir. It then hands Run a name, the
// failure rows for that operation, the paths for its messages, and a body that calls the client.
// CurrentDir changes only inside a body, after the client call has returned. Listings of
// kAccountRoot lose the closed share folder.
const QString kAccountRoot = QStringLiteral("/votrecompte");
const QString kShareFolder = QStringLiteral("_share");
constexpr std::uint32_t kPermissionBits = 07777;

// A leading "/" added, and a doubled one dropped.
QString Rooted(QString path)
{
    // Examples: "a" gives "/a", "//a" gives "/a" and "" gives "/", while "///a" loses only one
    // slash and becomes "//a".
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    if (path.startsWith(QLatin1String("//")))
        path.remove(0, 1);
    return path;
}

void DropTrailingSlash(QString &path)
{
    // A lone "/" is kept, so the root stays the root.
    if (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
}

// The account root shows a "_share" folder without any permission while the
// online disk is not opened; it is not part of the backup.
void DropClosedShare(std::vector<TElSftpFileInfo> &listing)
{
    // Only the first matching entry is removed; the name compare ignores case, and every mode bit
    // within kPermissionBits must be clear.
    const auto closed = std::find_if(listing.begin(), listing.end(), [](const TElSftpFileInfo &entry) {
        return entry.Attributes.Directory &&
               QString::fromStdString(entry.Name).compare(kShareFolder, Qt::CaseInsensitive) == 0 &&
               (entry.Attributes.Permissions & kPermissionBits) == 0;
    });
    if (closed != listing.end())
        listing.erase(closed);
}

// A name relative to the current folder unless it is absolute.
QString RemoteName(const TSFTPTool &tool, const QString &name)
{
    // An absolute name passes unchanged; otherwise GetCurrentDirSlash supplies the single joining
    // slash.
    return name.startsWith(u'/') ? name : tool.GetCurrentDirSlash() + name;
}

} // namespace

int TSFTPTool::GetCurrentDir(QString &Path)
{
    return Run("GetCurrentDir", kGetCurrentDirRows, {CurrentDir, {}, {}}, [&](bool) {
        // CurrentDir may be "." after Connect; the server's absolute path replaces it, and Path is
        // set only when the request returns.
        CurrentDir = FromServerPath(Client.RequestAbsolutePath(ToServerPath(CurrentDir)));
        Path = CurrentDir;
    });
}

int TSFTPTool::ChangeAbsDir(QString Path)
{
    // An empty path is left empty here, whereas Rooted would turn it into "/".
    if (!Path.isEmpty() && !Path.startsWith(u'/'))
        Path.prepend(u'/');
    // Trimmed before the "//" check, so "//" becomes "/" and then needs no further change.
    DropTrailingSlash(Path);
    if (Path.startsWith(QLatin1String("//")))
        Path.remove(0, 1);
    return Run("ChangeAbsDir", kChangeAbsDirRows, {Path, {}, {}}, [&](bool) {
        Client.OpenDirectory(ToServerPath(Path)); // the handle closes as it goes
        // Set only after OpenDirectory has returned, so a folder that fails to open leaves
        // CurrentDir as it was.
        CurrentDir = Path;
    });
}

int TSFTPTool::ChangeDir(QString Name)
{
    if (Name.startsWith(u'/'))
        Name.remove(0, 1);
    DropTrailingSlash(Name);
    // Example: CurrentDir "/a" and Name "b/" give "/a/b"; at the root, "b" gives "/b" without a
    // doubled slash.
    const QString full = CurrentDir == QLatin1String("/") ? u'/' + Name : CurrentDir + u'/' + Name;
    const int result = ChangeAbsDir(full);
    // After "..", the stored path ends in "/.."; asking the server for the current folder turns it
    // into the real parent, and that call's result is ignored.
    if (result == srOk && Name == QLatin1String("..")) {
        QString ignored;
        GetCurrentDir(ignored);
    }
    return result;
}

int TSFTPTool::DeleteAbsFile(const QString &Path)
{
    return Run("DeleteAbsFile", kDeleteAbsFileRows, {Path, {}, {}},
               [&](bool) { Client.RemoveFile(ToServerPath(Path)); });
}

int TSFTPTool::ListFiles(QString Path, bool Quiet)
{
    // Cleared first, so any failure leaves an empty listing.
    Listing.clear();
    if (Path.isEmpty())
        Path = CurrentDir;
    // Quiet only selects the other set of failure rows.
    return Run("ListFiles", Quiet ? kQuietListFilesRows : kListFilesRows, {Path, {}, {}}, [&](bool) {
        Listing = Client.ListDirectory(ToServerPath(Path));
        // Compared as given, ignoring case, so a trailing slash on the root path skips the
        // clean-up.
        if (Path.compare(kAccountRoot, Qt::CaseInsensitive) == 0)
            DropClosedShare(Listing);
    });
}

int TSFTPTool::MakeAbsDir(QString Path)
{
    Path = Rooted(Path);
    return Run("MakeAbsDir", kMakeAbsDirRows, {Path, {}, {}},
               [&](bool) { Client.MakeDirectory(ToServerPath(Path)); });
}

// Walks up to the deepest level that exists, then makes each level below it.
int TSFTPTool::ForceDirectories(QString Path)
{
    Path = Rooted(Path);
    DropTrailingSlash(Path);
    bool stopped = false;
    // Example: with only "/a" present, Path "/a/b/c" probes "/a/b/c", then "/a/b", then "/a",
    // leaving mark at 3; the second loop then makes "/a/b" and then "/a/b/c".
    const int result = Run("ForceDirectories", kForceDirectoriesRows, {Path, {}, {}}, [&](bool) {
        QString probe = Path;
        qsizetype mark = 0;
        while (!Client.Exists(ToServerPath(probe))) {
            if ((stopped = Stopping()))
                return;
            const int k = LastCharPos(probe, u'/');
            // A k of 0 means no slash is left; for a top-level probe k is 1, and the probe becomes
            // empty.
            if (k <= 0)
                break;
            // LastCharPos is 1-based, so left(k - 1) is the text before the last slash and k is
            // the index just after it.
            probe = probe.left(k - 1);
            mark = k;
        }
        // Each pass makes the next level, starting at mark; when Path already exists the loop runs
        // zero times.
        while (probe.size() < Path.size()) {
            if ((stopped = Stopping()))
                return;
            const qsizetype slash = Path.indexOf(u'/', mark);
            probe = slash < 0 ? Path : Path.left(slash);
            Client.MakeDirectory(ToServerPath(probe));
            mark = slash < 0 ? Path.size() : slash + 1;
        }
    });
    // A stop seen inside the body overrides whatever Run returned.
    return stopped ? Stopped() : result;
}

int TSFTPTool::RenameFile(const QString &OldName, const QString &NewName)
{
    const QString oldPath = RemoteName(*this, OldName);
    const QString newPath = RemoteName(*this, NewName);
    // Both names are resolved against the same CurrentDir before the client sees them.
    return Run("RenameFile", kRenameFileRows, {oldPath, newPath, {}},
               [&](bool) { Client.RenameFile(ToServerPath(oldPath), ToServerPath(newPath)); });
}

int TSFTPTool::GetAttributes(const QString &Name, TElSftpFileAttributes &Attributes)
{
    // An empty name is refused before any client call.
    if (Name.isEmpty())
        return srNotReady;
    const QString path = RemoteName(*this, Name);
    return Run("GetAttributes", kGetAttributesRows, {path, {}, {}},
               [&](bool) { Attributes = Client.RequestAttributes(ToServerPath(path)); });
}

} // namespace talvo
