#pragma once
// The restore job against the test sshd, run on the test's thread with the
// scripted window: the test fills a remote folder, queues the window's answers,
// selects names and runs RestoreSelection into an empty destination. A
// question with no answer queued fails the test and stops the job: on the
// test's thread nobody could answer it later. A test that runs the job on a
// thread of its own and answers meanwhile clears window_.OnUnqueuedQuestion.

#include "restore/restore_job.h"

#include "scripted_window.h"
#include "sftp_tool_test_support.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

namespace talvo::testing_support {

inline constexpr char kRightPin[] = "Cle-Secrete-4821";
inline constexpr char kWrongPin[] = "Cle-Fausse-0000";

class TRestoreJobTest : public TToolTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Connects the job's session with the PIN of the working settings; `port`
    // 0 is the sshd's own. Called again, it replaces the session and the
    // context.
    void Connect(const char *pin = kRightPin, std::uint16_t port = 0);

    // A block-mode task folder of this test ("<test>[b]"), removed at the end.
    std::string TaskFolder() const { return folder_ + "[b]"; }
    // Server files below "/votrecompte": `path` relative to it.
    void PutFile(const std::string &path, const std::string &content) const;
    void PutSealed(const std::string &path, const std::string &plain, const char *pin = kRightPin) const;
    void PutFolder(const std::string &path) const;
    // A ZIP archive with one entry named `entry`, AES-256 under the PIN.
    void PutZip(const std::string &path, const std::string &entry, const std::string &plain,
                const char *pin = kRightPin) const;

    // Changes to the remote folder (below "/votrecompte"), lists it, selects
    // the names and runs the job into the destination.
    int Restore(const std::string &folder, const QStringList &names);

    QString Dest() const { return LocalPath("dest"); }
    QString Referents() const { return LocalPath("referents"); }
    QString LocalPath(const std::string &relative) const;
    std::string ReadLocal(const std::string &relativeToDest) const;
    bool LocalExists(const std::string &relativeToDest) const;
    void WriteLocal(const std::string &relativeToDest, const std::string &content) const;
    // The job log as saved in "LastRestore.log".
    QString SavedLog() const;
    // True when a window log line is exactly the text.
    bool ShownLine(const QString &line) const;

    // How the job starts its own threads; tests may make it fail.
    TThreadStart startThread_ = StartStdThread;
    int speedLimit_ = 0; // the session's, KiB/s; 0: none
    int attemptsMax_ = 1; // "AttemptsMax" of every session; their waits only count
    QString server_; // the server as the settings name it; empty: the sshd's address
    ServerAddress *serverIP_ = nullptr; // the remembered server address, none by default
    TScriptedWindow window_;
    TJobControl control_;
    TDateFilterBoard dateFilter_;
    std::unique_ptr<TSFTPTool> tool_;
    std::unique_ptr<TJobContext> context_;
};

} // namespace talvo::testing_support
