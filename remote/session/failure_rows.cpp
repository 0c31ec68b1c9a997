/*
 * Fixed failure tables, one per operation, that turn a lower-cased SFTP error text into a result
 * code and an optional catalogue key, exposed as spans for TSFTPTool's classifier. Row order is
 * the logic: the first row whose test and check pass decides. A Retried row placed first makes any
 * failure after a reconnect a generic error before its text is read. A Lost row acts only when a
 * reconnect is allowed and the text shows a lost connection; otherwise the search goes on, down to
 * an Otherwise row.
 */
#include "session/failure_rows.h"

#include "session/sftp_result.h"

namespace talvo {

namespace {

using W = TWhen;
using C = TCheck;
using A = TArg;

// Once a call has been repeated after a reconnect, any further failure ends as srError, logged
// with the error text and, through LogRow, the operation's name.
constexpr TFailureRow Retried{W::Retried, {}, C::None, srError, "strsSFTP_Inconnu", {A::Error}};
// Its result and key are never used: Classify either repeats the call, returns the reconnect's own
// code, or moves on to the next row.
constexpr TFailureRow Lost{W::Lost, {}, C::None, srError, nullptr, {}};

constexpr std::array kGetCurrentDir{
    Retried,
    TFailureRow{
        W::Contains, "no such file", C::None, srNotFound, "strsSFTP_RecupParentInexistant", {A::Path}},
    Lost,
    TFailureRow{W::Otherwise, {}, C::None, srError, "strsSFTp_RecupNongere", {A::Error, A::Path}},
};

constexpr std::array kChangeAbsDir{
    Retried,
    TFailureRow{W::Contains, "no such file", C::None, srNotFound, "strsSFTP_DossierInexistant", {A::Path}},
    Lost,
    TFailureRow{W::Otherwise, {}, C::None, srError, "strsSFTP_ChdirNonGere", {A::Error, A::Path}},
};

// A refused removal is taken for a folder removed as a file.
constexpr std::array kDeleteAbsFile{
    Retried,
    TFailureRow{
        W::Contains, "no such file", C::None, srNotFound, "strsSFTp_EffaceFichierInexistant", {A::Path}},
    TFailureRow{W::Contains, " denied", C::None, srNotFound, "strsSFTP_EffaceConfusion", {A::Path}},
    Lost,
    TFailureRow{W::Otherwise, {}, C::None, srError, "strsSFTP_EffaceNonGere", {A::Error, A::Path}},
};

// Other: the local folder of the target.
constexpr std::array kDownloadFile{
    TFailureRow{W::Contains, "no such file", C::None, srNotFound, "strsSFTP_DownloadInexistant", {A::Path}},
    Lost,
    TFailureRow{
        W::Otherwise, {}, C::LocalDiskFull, srNoSpace, "strsSFTP_DownloadPasDespace", {A::Path, A::Other}},
    TFailureRow{
        W::Otherwise, {}, C::LocalFolderExists, srError, "strsSFTp_DownloadNonGere", {A::Error, A::Path}},
    TFailureRow{W::Otherwise,
                {},
                C::None,
                srLocalFolderMissing,
                "strsSFTP_DownloadDossierAbsent",
                {A::Path, A::Other}},
};

constexpr std::array kListFiles{
    Retried,
    TFailureRow{W::Contains, "no such file", C::None, srNotFound, "strsSFTP_ListNexistePas", {A::Path}},
    Lost,
    TFailureRow{W::Otherwise, {}, C::None, srError, "strsSFTP_ListNonGere", {A::Error, A::Path}},
};

// A missing folder is an empty listing.
constexpr std::array kQuietListFiles{
    Retried,
    TFailureRow{W::Contains, "no such file", C::None, srOk, nullptr, {}},
    Lost,
    TFailureRow{W::Otherwise, {}, C::None, srError, "strsSFTP_ListNonGere", {A::Error, A::Path}},
};

// A server without an "already exists" status answers a bare "failure".
constexpr std::array kMakeAbsDir{
    TFailureRow{W::Exactly, "failure", C::RemotePathExists, srAlreadyExists, nullptr, {}},
    TFailureRow{W::Contains, "failure", C::None, srNoSpace, "strsSFTP_MkDirQuota", {A::Path}},
    TFailureRow{W::Contains, "quota", C::None, srNoSpace, "strsSFTP_MkDirQuota", {A::Path}},
    TFailureRow{W::Contains, " 96258", C::None, srNoSpace, "strsSFTP_MkDirQuota", {A::Path}},
    TFailureRow{W::Contains, " denied", C::None, srDenied, "strsSFTP_MkDirDroits", {A::Path}},
    Retried,
    TFailureRow{W::Contains, "no such file", C::None, srNotFound, "strsSFTP_MkDirExistePas", {A::Path}},
    Lost,
    TFailureRow{W::Otherwise, {}, C::None, srError, "strsSFTp_MkDirNonGere", {A::Error, A::Path}},
};

// Unlike kMakeAbsDir, any "failure" here counts as quota with no check for an existing path, and
// Retried is tested first.
constexpr std::array kForceDirectories{
    Retried,
    TFailureRow{W::Contains, "no such file", C::None, srNotFound, "strsSFTP_MkDirExistePas", {A::Path}},
    TFailureRow{W::Contains, "failure", C::None, srNoSpace, "strsSFTP_MkDirQuota", {A::Path}},
    TFailureRow{W::Contains, "quota", C::None, srNoSpace, "strsSFTP_MkDirQuota", {A::Path}},
    TFailureRow{W::Contains, " 96258", C::None, srNoSpace, "strsSFTP_MkDirQuota", {A::Path}},
    Lost,
    TFailureRow{W::Otherwise, {}, C::None, srError, "strsSFTp_MkDirNonGere", {A::Error, A::Path}},
};

// Path: the old name; Other: the new one.
constexpr std::array kRenameFile{
    Retried,
    TFailureRow{W::Contains, "no such file", C::None, srNotFound, "strsSFTP_RenameExistePas", {A::Path}},
    TFailureRow{
        W::Contains, "failure", C::None, srAlreadyExists, "strsSFTP_RenameExisteDeja", {A::Path, A::Other}},
    TFailureRow{W::Contains, " denied", C::None, srDenied, "strsSFTP_RenameDroits", {A::Path, A::Other}},
    Lost,
    TFailureRow{W::Otherwise, {}, C::None, srError, "strsSFTP_RenameNonGere", {A::Error, A::Path, A::Other}},
};

// A connection that closes again at once after a reconnect is taken for a full account.
constexpr std::array kUploadFile{
    TFailureRow{W::Contains, " denied", C::None, srDenied, "strsSFTP_UploadEcriture", {A::Path}},
    TFailureRow{W::Contains, "no such file", C::None, srNotFound, "strsSFTP_UploadExistePas", {A::Path}},
    TFailureRow{W::Contains, "failure", C::None, srNoSpace, "strsSFTP_UploadQuota", {A::Path}},
    TFailureRow{W::Contains, "quota", C::None, srNoSpace, "strsSFTP_UploadQuota", {A::Path}},
    TFailureRow{W::ContainsAfterReconnect,
                "component not connected",
                C::None,
                srNoSpace,
                "strsSFTP_UploadQuota",
                {A::Path}},
    Lost,
    TFailureRow{W::Otherwise, {}, C::None, srError, "strsSFTP_UploadNonGere", {A::Error, A::Path}},
};

// Absence is an answer, not a failure.
constexpr std::array kGetAttributes{
    Retried,
    TFailureRow{W::Contains, "no such file", C::None, srNotFound, nullptr, {}},
    TFailureRow{W::Contains, " denied", C::None, srDenied, "strsSFTP_Inconnu", {A::Error}},
    Lost,
    TFailureRow{W::Otherwise, {}, C::None, srError, "strsSFTP_Inconnu", {A::Error}},
};

} // namespace

// Spans over the arrays above, which have static storage, so the spans stay valid for the whole
// program.
const TFailureRows kGetCurrentDirRows{kGetCurrentDir};
const TFailureRows kChangeAbsDirRows{kChangeAbsDir};
const TFailureRows kDeleteAbsFileRows{kDeleteAbsFile};
// Downloads have no Retried row, so a failure after a reconnect is read by its text again. The
// three Otherwise rows go in turn: a full local disk gives srNoSpace, else an existing local
// folder gives srError, else srLocalFolderMissing.
const TFailureRows kDownloadFileRows{kDownloadFile};
const TFailureRows kListFilesRows{kListFiles};
const TFailureRows kQuietListFilesRows{kQuietListFiles};
// An exact "failure" with the remote path present is srAlreadyExists; with the path absent, the
// next row reads the same text as a quota error. These text rows sit before Retried, so they
// decide even on a repeated call.
const TFailureRows kMakeAbsDirRows{kMakeAbsDir};
const TFailureRows kForceDirectoriesRows{kForceDirectories};
// Any "failure" in a rename is read as an existing target, logged with both names.
const TFailureRows kRenameFileRows{kRenameFile};
// Uploads have no Retried row either; "component not connected" counts as quota only after a
// repeat, and on a first attempt it falls to Lost.
const TFailureRows kUploadFileRows{kUploadFile};
const TFailureRows kGetAttributesRows{kGetAttributes};

} // namespace talvo
