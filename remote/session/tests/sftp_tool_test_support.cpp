/*
 * Helpers that build sessions for the tests against the test sshd, in French: catalogue lines
 * formatted from keys, a matcher for log lines, and a fixture whose tools all share one counter of
 * retry ticks. SetUp loads the French strings once the server fixture is ready. DirectSettings
 * feeds SessionFor, MakeTool wraps that context in a tool, and ConnectedTool connects the result.
 */
#include "sftp_tool_test_support.h"

#include "session/sftp_result.h"

#include "catalogue/catalogue_tables.h"
#include "catalogue/global_messages.h"

namespace talvo::testing_support {

QString CatalogueLine(const char *key, const QStringList &arguments)
{
    return FormatCatalogueText(MainTable().Message(QString::fromLatin1(key), Language::Francais), arguments);
}

TLangLookup FrenchLang()
{
    return [](const QString &key) { return MainTable().Message(key, Language::Francais); };
}

bool Logged(const TSFTPTool &tool, const QString &text)
{
    // A line matches only when text follows " - " at its very end and something comes before that,
    // so a bare " - text" line does not count.
    const QString ending = QStringLiteral(" - ") + text;
    for (const QString &line : tool.LogLines())
        if (line.endsWith(ending) && line.size() > ending.size())
            return true;
    return false;
}

QString LogDump(const TSFTPTool &tool)
{
    return tool.LogLines().join(u'\n');
}

void TToolTest::SetUp()
{
    TServerTest::SetUp();
    UpdateStrings(Language::Francais);
}

TSessionSettings TToolTest::DirectSettings() const
{
    TSessionSettings settings;
    settings.server = QStringLiteral("127.0.0.1");
    settings.login = QString::fromStdString(servers_->user);
    settings.password = QString::fromStdString(servers_->password);
    settings.port = servers_->sftpPort;
    // One attempt and no delay, so a failed connect reports at once instead of retrying.
    settings.attemptsMax = 1;
    settings.attemptsDelay = 0;
    return settings;
}

TSessionContext TToolTest::SessionFor(const TSessionSettings &settings, ServerAddress *serverIP) const
{
    TSessionContext context;
    context.settings = settings;
    if (serverIP)
        context.serverIP = *serverIP;
    context.knownHostsFile = local_->Path() / "known_hosts";
    // The lambda holds the shared pointer, so the counter lives as long as any context that uses
    // it, and each retry only increments it.
    context.retryTick = [ticks = ticks_](const TStopSignal *) { ++*ticks; };
    return context;
}

std::unique_ptr<TSFTPTool> TToolTest::MakeTool(const TSessionSettings &settings, const TStopSignal *stop,
                                               ServerAddress *serverIP)
{
    return std::make_unique<TSFTPTool>(stop, FrenchLang(), SessionFor(settings, serverIP));
}

std::unique_ptr<TSFTPTool> TToolTest::ConnectedTool()
{
    auto tool = MakeTool(DirectSettings());
    // EXPECT rather than ASSERT: the tool is returned even when Connect fails, and the log is
    // printed with the failure.
    EXPECT_EQ(tool->Connect(), srOk) << LogDump(*tool).toStdString();
    return tool;
}

} // namespace talvo::testing_support
