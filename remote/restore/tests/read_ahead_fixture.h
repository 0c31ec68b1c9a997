#pragma once
// The versions of the read-ahead tests: sealed versions in a folder "w" of the
// test's remote folder, restored by walking "w" or by selecting them, with a
// way to run the job apart so that the test answers its questions.

#include "restore_fixture.h"

#include "restore/read_ahead_lanes.h"

#include "tcp_relay.h"

#include <QDir>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace talvo::testing_support {

inline constexpr int kVersions = 12;
inline constexpr std::size_t kVersionSize = 256 * 1024;
// A read-ahead connection breaks in the second version it fetches: the first
// of every lane, and so the walk's first, arrive whole.
inline constexpr std::uint64_t kBreakAfter = kVersionSize * 3 / 2;
inline const QString kUserCopy = QStringLiteral("the user's copy");

// How the versions are chosen: their folder "w" is selected and walked, or
// they are selected themselves inside it.
enum class TWay { Walk, Selection };

class TReadAheadTest : public TRestoreJobTest {
protected:
    static std::string Name(int index) { return "v" + std::to_string(100 + index) + ".bin"; }
    static std::string RemoteName(int index) { return "DATET40E656CB02F684BE-" + Name(index) + ".bkp"; }
    std::string Plain(int index) const
    {
        const auto other = otherSizes_.find(index);
        const std::size_t size = other == otherSizes_.end() ? versionSize_ : other->second;
        return compressible_ ? FewLetters(size, unsigned(index + 1))
                             : PatternBytes(size, unsigned(index + 1));
    }
    // Letters of four drawn at random: sealed, they take about a third of their size.
    static std::string FewLetters(std::size_t size, unsigned seed)
    {
        std::mt19937 generator(seed);
        std::string letters(size, '\0');
        for (char &letter : letters)
            letter = "acgt"[generator() & 3];
        return letters;
    }
    // The versions' local folder, relative to the destination.
    std::string Local() const { return way_ == TWay::Walk ? "w/" : ""; }

    void PutVersions(int count)
    {
        PutFolder(folder_ + "/w");
        for (int index = 0; index < count; ++index)
            PutSealed(folder_ + "/w/" + RemoteName(index), Plain(index));
    }

    // Every version's target exists, so the job asks before each one.
    void PutVersionsAndTheirTargets() { PutVersionsAndTargets(versions_); }

    // The targets of the first `existing` versions the job meets exist: the
    // job asks before each of them, while the lanes fetch the new ones beyond.
    void PutVersionsAndTargets(int existing)
    {
        PutVersions(versions_);
        PutTargets(existing);
    }
    // The targets of the first `existing` versions met hold the user's
    // copies, and no other version's target is there.
    void PutTargets(int existing) const
    {
        std::filesystem::create_directory(local_->Path() / "dest" / Local());
        const std::vector<int> order = MetOrder();
        for (int met = 0; met < versions_; ++met) {
            const std::string target = Local() + Name(order[std::size_t(met)]);
            if (met < existing)
                WriteLocal(target, kUserCopy.toStdString());
            else
                std::filesystem::remove(local_->Path() / "dest" / target);
        }
    }

    // The version the job meets first, once put, is `size` bytes long. It is
    // written over in place: a walk still meets it first.
    void ResizeTheFirstMet(std::size_t size)
    {
        const int first = MetOrder().front();
        otherSizes_[first] = size;
        PutSealed(folder_ + "/w/" + RemoteName(first), Plain(first));
    }

    // The versions in the order the job meets them: a selection's own, or for
    // a walk the server's listing, which is the order of its folder on disk.
    std::vector<int> MetOrder() const
    {
        std::vector<int> order;
        if (way_ == TWay::Selection) {
            for (int index = 0; index < versions_; ++index)
                order.push_back(index);
            return order;
        }
        for (const auto &entry :
             std::filesystem::directory_iterator(servers_->chroot / "votrecompte" / folder_ / "w")) {
            for (int index = 0; index < versions_; ++index) {
                if (entry.path().filename() == RemoteName(index))
                    order.push_back(index);
            }
        }
        return order;
    }

    int RestoreTheWay(int count)
    {
        if (way_ == TWay::Walk)
            return Restore(folder_, {QStringLiteral("w")});
        QStringList names;
        for (int index = 0; index < count; ++index)
            names.append(QString::fromStdString(RemoteName(index)));
        return Restore(folder_ + "/w", names);
    }

    // The job on a thread of its own, so that the test can leave a question
    // open. A test that fails early still ends it: a stop ends any wait.
    class TJobApart {
    public:
        explicit TJobApart(TReadAheadTest &test) : control_(test.control_)
        {
            test.window_.OnUnqueuedQuestion = nullptr; // the test answers them
            result_ = std::async(std::launch::async, [&test] { return test.RestoreTheWay(test.versions_); });
        }
        // The job restores with `restore`: versions named otherwise.
        TJobApart(TReadAheadTest &test, std::function<int()> restore) : control_(test.control_)
        {
            test.window_.OnUnqueuedQuestion = nullptr; // the test answers them
            result_ = std::async(std::launch::async, std::move(restore));
        }
        ~TJobApart()
        {
            if (result_.valid()) {
                control_.RequestStop();
                result_.wait();
            }
        }
        TJobApart(const TJobApart &) = delete;
        TJobApart &operator=(const TJobApart &) = delete;
        int Result() { return result_.get(); }
        // False when the job still runs after `limit`: a test that measures
        // time need not wait for a job already too slow.
        bool EndsWithin(std::chrono::steady_clock::duration limit) const
        {
            return result_.wait_for(limit) == std::future_status::ready;
        }

    private:
        TJobControl &control_;
        std::future<int> result_;
    };

    // The job from the answer "Oui pour tous" at its first question to its
    // end; `beforeAnswer` runs while the question is open.
    std::chrono::steady_clock::duration TimeFromTheFirstAnswer(const std::function<void()> &beforeAnswer)
    {
        const int asked = int(window_.CallsOf(QStringLiteral("ConfirmOverwrite")).size());
        TJobApart job(*this);
        EXPECT_TRUE(window_.WaitForCalls(QStringLiteral("ConfirmOverwrite"), asked + 1));
        beforeAnswer();
        const auto answered = std::chrono::steady_clock::now();
        window_.PendingOverwrite()->Give(TOverwriteAnswer::OuiPourTous);
        EXPECT_EQ(job.Result(), 0);
        return std::chrono::steady_clock::now() - answered;
    }

    void PutTheUsersCopies() const
    {
        for (int index = 0; index < versions_; ++index)
            WriteLocal(Local() + Name(index), kUserCopy.toStdString());
    }

    // Waits for the walk's question number `count` and answers it.
    void Answer(int count, TOverwriteAnswer answer)
    {
        ASSERT_TRUE(window_.WaitForCalls(QStringLiteral("ConfirmOverwrite"), count));
        window_.PendingOverwrite()->Give(answer);
    }

    // Answers question number `count` once a read-ahead connection has broken.
    void AnswerOnceBroken(const TTcpRelay &relay, int count, TOverwriteAnswer answer)
    {
        ASSERT_TRUE(window_.WaitForCalls(QStringLiteral("ConfirmOverwrite"), count));
        ASSERT_EQ(relay.Faulted().wait_for(std::chrono::seconds(60)), std::future_status::ready);
        window_.PendingOverwrite()->Give(answer);
    }

    int Restored() const
    {
        int restored = 0;
        for (int index = 0; index < versions_; ++index)
            restored += ReadLocal(Local() + Name(index)) == Plain(index);
        return restored;
    }

    // Each target there holds either the user's copy or the whole version, and
    // nothing else is beside them.
    void ExpectOnlyWholeFiles() const
    {
        const QStringList present = QDir(Dest() + u'/' + QString::fromStdString(Local()))
                                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        int targets = 0;
        for (int index = 0; index < versions_; ++index) {
            if (!present.contains(QString::fromStdString(Name(index))))
                continue;
            ++targets;
            const std::string content = ReadLocal(Local() + Name(index));
            EXPECT_TRUE(content == kUserCopy.toStdString() || content == Plain(index)) << Name(index);
        }
        EXPECT_EQ(present.size(), targets) << present.join(u' ').toStdString();
    }

    // Every version whole in its place, nothing else beside them or in the
    // temp folder, and no error: as one by one.
    void ExpectAllRestoredAsOneByOne() const { ExpectRestoredAsOneByOne(0); }
    // The same, but for the first `refused` versions met, which the user
    // refused: their targets keep the user's copies.
    void ExpectRestoredAsOneByOne(int refused) const
    {
        EXPECT_EQ(Restored(), versions_ - refused) << SavedLog().toStdString();
        const std::vector<int> order = MetOrder();
        for (int met = 0; met < refused; ++met)
            EXPECT_EQ(ReadLocal(Local() + Name(order[std::size_t(met)])), kUserCopy.toStdString());
        EXPECT_FALSE(context_->RestoreHadErrors) << SavedLog().toStdString();
        ExpectOnlyWholeFiles();
        EXPECT_TRUE(TempFolderEmpty());
    }

    bool TempFolderEmpty() const
    {
        return QDir(LocalPath("temp")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The job's read-ahead made as the test wants it, before the job starts.
    void UseReadAhead(TReadAheadSetup setup)
    {
        context_->ReadAheadLanes.reset(); // it lets go of the session's hook first
        context_->ReadAheadLanes = std::make_shared<TReadAheadLanes>(*context_, std::move(setup));
    }
    // The job restores one version after another, as without a read-ahead.
    void OneByOne()
    {
        UseReadAhead({});
        context_->ReadAheadLanes->EndAll();
    }

    TWay way_ = TWay::Walk;
    int versions_ = kVersions;
    std::size_t versionSize_ = kVersionSize;
    std::map<int, std::size_t> otherSizes_; // of versions resized
    bool compressible_ = false;             // the versions are FewLetters
};

// The tests of `TTest` (a TReadAheadTest), run both ways.
template <typename TTest>
class TBothWays : public TTest, public ::testing::WithParamInterface<TWay> {
protected:
    void SetUp() override
    {
        this->way_ = GetParam();
        TTest::SetUp();
    }
};

using TReadAheadWays = TBothWays<TReadAheadTest>;

} // namespace talvo::testing_support
