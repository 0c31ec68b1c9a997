/*
 * Runs a connection test away from the user-interface thread. Start calls session_ for a fresh
 * context, copies the current language and hands RunTest to the latest-run helper, which runs it
 * on the tester's threads and passes the result to `done`. TestErrorText turns a failed attempt's
 * log into the text of the error box.
 */
#include "options/account_tester.h"

#include "catalogue/global_messages.h"
#include "sftp/stop_signal.h"

namespace talvo {

namespace {

TTestResult RunTest(TSessionContext context, const TLangLookup &lang, const TTestRequest &request,
                    const TStopSignal &stop)
{
    TTestResult result;
    // Without settings, the result is an empty failure: connected false, no error text and no log
    // lines.
    if (!context.settings)
        return result;
    // A one-attempt request sets attemptsMax to 0 in this context before the tool is built from
    // it.
    if (request.oneAttempt)
        context.settings->attemptsMax = 0;
    const QString host = context.settings->serverNaming.Address(request.server);
    TSFTPTool tool(&stop, lang, std::move(context));
    // Connect returning 0 counts as connected. The log is kept in both cases, so a failure can be
    // shown together with it.
    result.connected = tool.Connect(host, request.login, request.password, 0) == 0;
    result.logLines = tool.LogLines();
    if (!result.connected)
        result.errorText = TestErrorText(result.logLines);
    return result;
}

} // namespace

QString TestErrorText(const QStringList &logLines)
{
    // An authentication failure anywhere in the log takes precedence over the last line, even when
    // other lines follow it. An empty log gives an empty text.
    const QString authentication = Messages()->strsLogErreurAuthentification;
    for (const QString &line : logLines) {
        if (line.contains(authentication))
            return Messages()->strsMotDePasseInvalide;
    }
    if (logLines.isEmpty())
        return {};
    return LogLineText(logLines.back());
}

TAccountTester::TAccountTester(std::function<TSessionContext()> session, TLangLookup lang, QObject *parent)
    : QObject(parent), session_(std::move(session)), lang_(std::move(lang)), threads_(kThreadQuitWait)
{
}

TAccountTester::~TAccountTester() = default;

void TAccountTester::Start(const TTestRequest &request, std::function<void(const TTestResult &)> done)
{
    // session_() runs now, on the caller's thread, so the test sees the settings as they are at
    // its start. lang_ is copied, so SetLang affects only later tests.
    latest_.Start([context = session_(), lang = lang_,
                   request](const TStopSignal &stop) { return RunTest(context, lang, request, stop); },
                  std::move(done));
}

TAccountTest TAccountTester::AsService()
{
    // The service captures this, so it must not be called once the tester is destroyed.
    return [this](const TTestRequest &request, std::function<void(const TTestResult &)> done) {
        Start(request, std::move(done));
    };
}

} // namespace talvo
