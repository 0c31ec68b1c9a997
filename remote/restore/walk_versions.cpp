#include "restore/walk_versions.h"

#include "restore/file_restore.h"
#include "restore/restore_stages.h"
#include "versions/version_date.h"

#include "files/file_layer.h"

#include <QFile>

#include <array>
#include <future>

namespace talvo {
namespace {

// A version whose bytes have arrived and whose decoding runs on its own.
struct TDecoding {
    TFilePlan Plan;
    TFetched Fetched;
    std::future<TDecodeOutcome> Outcome;
};

class TVersionPipeline {
public:
    TVersionPipeline(TJobContext &context, const QString &localDir, QStringList &log)
        : context_(context), localDir_(localDir), log_(log)
    {
        PrepareTempFile(context_);
        downloads_ = {context_.TempFile, context_.TempFile + QStringLiteral(".next")};
    }
    // Only when the walk ends by an exception: the decode is waited for, its
    // download dropped.
    ~TVersionPipeline()
    {
        if (decoding_) {
            decoding_->Outcome.wait();
            Discard(decoding_->Fetched);
        }
    }
    TVersionPipeline(const TVersionPipeline &) = delete;
    TVersionPipeline &operator=(const TVersionPipeline &) = delete;

    // False once a stop request ends the walk.
    bool Restore(const TElSftpFileInfo &item)
    {
        if (!InsideDateFilter(context_, VersionDate(item)))
            return true;
        const TFilePlan plan = PlanFile(context_, item, localDir_);
        std::optional<TFetched> early = FetchAhead(plan);
        Finish();
        if (context_.StopRequested() || Announce(context_, plan, log_) != 0) {
            if (early)
                Discard(*early);
            return !context_.StopRequested();
        }
        Hand(plan, early ? std::move(*early) : FetchFile(context_, plan, NextDownload()));
        return true;
    }

    // Concludes the version decoding, if any.
    void Finish()
    {
        if (!decoding_)
            return;
        const TDecodeOutcome outcome = decoding_->Outcome.get();
        Conclude(context_, decoding_->Plan, decoding_->Fetched, outcome, log_);
        decoding_.reset();
    }

private:
    const QString &NextDownload() const { return downloads_[std::size_t(next_)]; }

    // While the version before decodes; bytes that would surely be thrown away
    // are not fetched ahead.
    std::optional<TFetched> FetchAhead(const TFilePlan &plan)
    {
        if (!decoding_ || !plan.Fetchable() ||
            (context_.Answers.NoToAll && PathExists(QFile::encodeName(*plan.Target).toStdString())))
            return std::nullopt;
        return FetchFile(context_, plan, NextDownload());
    }

    // A decode starts on its own; a plain copy or a failed download ends here.
    void Hand(const TFilePlan &plan, TFetched fetched)
    {
        next_ = 1 - next_;
        if (fetched.Result == 0 && plan.Kind != TDecodeKind::Raw)
            StartDecoding(plan, std::move(fetched));
        else
            Conclude(context_, plan, fetched, std::nullopt, log_);
    }

    void StartDecoding(const TFilePlan &plan, TFetched fetched)
    {
        // Its progress stays off the gauge, which shows the next download; an
        // extraction still ends when the worker is terminated.
        const TJobContext &context = context_;
        TDecodeHooks hooks{{},
                           [&context](const std::string &, double, zip::TZipProcessOperation,
                                      zip::TZipProgressPhase,
                                      bool &cancel) { cancel = context.Terminated(); }};
        const QString source = fetched.Download;
        const QString pin = context_.Places.Pin;
        decoding_.emplace(TDecoding{plan, std::move(fetched), {}});
        decoding_->Outcome = std::async(std::launch::async, [plan, source, pin, hooks] {
            return DecodeFile(plan, source, pin, false, hooks);
        });
    }

    TJobContext &context_;
    const QString localDir_;
    QStringList &log_;
    std::array<QString, 2> downloads_;
    int next_ = 0;
    std::optional<TDecoding> decoding_;
};

} // namespace

void RestoreChosenVersions(TJobContext &context, const TNewestVersions &newest, const QString &LocalDir,
                           QStringList &Log)
{
    TVersionPipeline pipeline(context, LocalDir, Log);
    for (const TNewestVersions::TChoice &choice : newest.Chosen()) {
        if (context.StopRequested() || !pipeline.Restore(*choice.entry))
            break;
    }
    pipeline.Finish();
}

} // namespace talvo
