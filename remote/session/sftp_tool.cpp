// The session's life, its path helpers, and the operation pattern that every
// remote operation runs through: call, classify the failure by the operation's
// rows, reconnect and repeat.

#include "session/sftp_tool.h"

#include "session/backup_names.h"
#include "session/reconnect_budget.h"
#include "session/sftp_result.h"
#include "sftp/sftp_error.h"
#include "sftp/stop_signal.h"

namespace talvo {

namespace {

// Lower-cased once, so it can be compared directly with Run's lower-cased error text.
const QString kCancelledText = QString::fromLatin1(FailureText(TSftpFailure::Cancelled)).toLower();

} // namespace

TSFTPTool::TSFTPTool(const TStopSignal *Thread, TLangLookup Lang, TSessionContext context)
    : thread_(Thread), log_(std::move(Lang)), context_(std::move(context))
{
}

TSFTPTool::~TSFTPTool()
{
    Client.Close();
}

bool TSFTPTool::Stopping() const
{
    // A tool made with no stop signal never stops on request.
    return thread_ && thread_->IsRequested();
}

int TSFTPTool::Stopped()
{
    log_.LogKey("strsSFTP_Arret");
    return srStopped;
}

QString TSFTPTool::GetCurrentDirSlash() const
{
    return WithTrailingSlash(CurrentDir);
}

// The client speaks UTF-8 paths.
std::string TSFTPTool::ToServerPath(const QString &Path) const
{
    // toStdString encodes to UTF-8, and FromServerPath decodes the same way.
    return Path.toStdString();
}

QString TSFTPTool::FromServerPath(const std::string &Path) const
{
    return QString::fromStdString(Path);
}

void TSFTPTool::NoteProgress(std::uint64_t current)
{
    // The first progress of a run fixes its start, since a resumed transfer may begin well above
    // zero: starting at 4000 and reaching 9000 counts as a gain.
    if (!runStart_)
        runStart_ = current;
    runReached_ = current;
}

int TSFTPTool::Run(const char *name, TFailureRows rows, const TFailureArgs &args, const TCall &call)
{
    bool repeated = false;
    TReconnectBudget budget;
    for (;;) {
        if (Stopping())
            return Stopped();
        // Progress is measured per attempt, so each repeat begins with no start recorded.
        runStart_.reset();
        runReached_ = 0;
        QString text;
        try {
            call(repeated);
            return srOk;
        } catch (const std::exception &error) {
            text = QString::fromUtf8(error.what()).toLower();
        }
        // A cancel comes from the owner's stop signal or from the progress
        // handler (the user's stop request): either way a stop, not a failure.
        if (text == kCancelledText)
            return Stopped();
        // A run with no progress report, or one that ended where it began, counts as no gain.
        // After the fourth such failure in a row the budget refuses, the Lost rows are skipped,
        // and the failure falls to the later rows.
        const bool mayReconnect = budget.Allows(runStart_ && runReached_ > *runStart_);
        const std::optional<int> result = Classify(name, rows, args, text, repeated, mayReconnect);
        if (result)
            return *result;
        // Reached only when Classify saw the connection come back, so the next attempt counts as a
        // repeat for the Retried rows.
        repeated = true;
    }
}

// The result that the first matching row gives, or none when the connection came
// back and the call is to be repeated.
std::optional<int> TSFTPTool::Classify(const char *name, TFailureRows rows, const TFailureArgs &args,
                                       const QString &text, bool repeated, bool mayReconnect)
{
    for (const TFailureRow &row : rows) {
        if (!Matches(row, text, repeated, args))
            continue;
        if (row.when == TWhen::Lost) {
            if (!mayReconnect)
                continue;
            // srOk means the call is repeated; a positive code such as srCannotConnect ends the
            // operation; srNotConnectionError means the text showed no lost connection, so the
            // search goes on.
            const int reconnected = ReconnectIfLost(text);
            if (reconnected == srOk)
                return std::nullopt;
            if (reconnected > 0)
                return reconnected;
            if (Stopping())
                return Stopped();
            continue;
        }
        LogRow(row, name, text, args);
        return row.result;
    }
    return srError; // every table ends with an Otherwise row
}

bool TSFTPTool::Matches(const TFailureRow &row, const QString &text, bool repeated, const TFailureArgs &args)
{
    // Rows without text give an empty part, which is read only for Contains, Exactly and
    // ContainsAfterReconnect.
    const QLatin1String part(row.text.data(), qsizetype(row.text.size()));
    bool matches = false;
    switch (row.when) {
    case TWhen::Retried:
        matches = repeated;
        break;
    case TWhen::Contains:
        matches = text.contains(part);
        break;
    case TWhen::Exactly:
        matches = text == part;
        break;
    case TWhen::ContainsAfterReconnect:
        matches = repeated && text.contains(part);
        break;
    case TWhen::Lost:
    case TWhen::Otherwise:
        matches = true;
        break;
    }
    // The check runs only after the text has matched, so disk or remote probes happen just for
    // rows that could apply.
    return matches && Passes(row.check, args);
}

bool TSFTPTool::Passes(TCheck check, const TFailureArgs &args)
{
    std::error_code error;
    switch (check) {
    case TCheck::None:
        return true;
    case TCheck::RemotePathExists:
        try {
            return Client.Exists(ToServerPath(args.path));
        } catch (const std::exception &) {
            return false;
        }
    case TCheck::LocalDiskFull: {
        const auto space = std::filesystem::space(args.local.parent_path(), error);
        if (error)
            return false;
        const auto size = std::filesystem::file_size(args.local, error);
        const std::intmax_t used = error ? -1 : std::intmax_t(size);
        // An unreadable local file gives -1, which is below any free space, so the disk is not
        // taken as full.
        return used >= std::intmax_t(space.available);
    }
    case TCheck::LocalFolderExists:
        // On an error, is_directory returns false, so the next row reports the folder as missing.
        return std::filesystem::is_directory(args.local.parent_path(), error);
    }
    return false;
}

void TSFTPTool::LogRow(const TFailureRow &row, const char *name, const QString &text,
                       const TFailureArgs &args)
{
    if (!row.logKey)
        return;
    QStringList arguments;
    // TArg::None slots add nothing, so a row may use fewer than three placeholders.
    for (const TArg arg : row.args) {
        if (arg == TArg::Error)
            arguments += text;
        else if (arg == TArg::Path)
            arguments += args.path;
        else if (arg == TArg::Other)
            arguments += args.other;
    }
    QString pattern = log_.Text(row.logKey);
    if (row.when == TWhen::Retried)
        pattern += QStringLiteral(" :") + QString::fromLatin1(name);
    log_.Log(FormatCatalogueText(pattern, arguments));
}

} // namespace talvo
