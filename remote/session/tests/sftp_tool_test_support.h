#pragma once
// Sessions against the test peers: settings that reach the test sshd, the French
// catalogue, a retry tick that only counts, and the log lines a test expects.

#include "session/sftp_tool.h"
#include "test_servers.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

namespace talvo::testing_support {

// The catalogue text of a key in French, formatted.
QString CatalogueLine(const char *key, const QStringList &arguments = {});
// The French catalogue lookup that sessions of the tests use.
TLangLookup FrenchLang();

// True when a line of the log is "<date and time> - " + text.
bool Logged(const TSFTPTool &tool, const QString &text);
QString LogDump(const TSFTPTool &tool);

class TToolTest : public TServerTest {
protected:
    void SetUp() override;

    // The test account on the sshd, one attempt, no wait.
    TSessionSettings DirectSettings() const;
    // What a session on `settings` works with: retry ticks that only count.
    TSessionContext SessionFor(const TSessionSettings &settings, ServerAddress *serverIP = nullptr) const;
    // A session on `settings` whose retry ticks only count; `stop` may be null.
    std::unique_ptr<TSFTPTool> MakeTool(const TSessionSettings &settings, const TStopSignal *stop = nullptr,
                                        ServerAddress *serverIP = nullptr);
    // A session connected to the sshd; fails the test when it does not connect.
    std::unique_ptr<TSFTPTool> ConnectedTool();

    std::shared_ptr<std::atomic<int>> ticks_ = std::make_shared<std::atomic<int>>(0);
};

} // namespace talvo::testing_support
