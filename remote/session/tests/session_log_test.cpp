// The log's line form and the catalogue texts' placeholders.

#include "session/session_log.h"
#include "session/session_settings.h"
#include "session/sftp_result.h"
#include "session/sftp_tool.h"

#include "qstring_printer.h"
#include "sftp/stop_signal.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace talvo {
namespace {

// Placeholders take arguments left to right whatever their letter, so %d takes "22" as text. %%
// gives one percent sign, a placeholder with no argument left becomes empty, and a lone trailing %
// is kept as written.
TEST(FormatCatalogueTextTest, FillsPlaceholdersInOrder)
{
    EXPECT_EQ(FormatCatalogueText(QStringLiteral("(%s) port (%d) %s"), {"a", "22", "b"}),
              QStringLiteral("(a) port (22) b"));
    EXPECT_EQ(FormatCatalogueText(QStringLiteral("100%% %s"), {"x"}), QStringLiteral("100% x"));
    EXPECT_EQ(FormatCatalogueText(QStringLiteral("%s and %s"), {"one"}), QStringLiteral("one and "));
    EXPECT_EQ(FormatCatalogueText(QStringLiteral("d''espace %"), {}), QStringLiteral("d''espace %"));
}

TEST(SessionLogTest, LinesAreTimeStampedAndTranslated)
{
    // The lookup gives "t %s" for key "k" and an empty text for any other key, so the second line
    // shows how a miss is logged.
    TSessionLog log(
        [](const QString &key) { return key == QLatin1String("k") ? QStringLiteral("t %s") : QString(); });
    log.LogKey("k", {"v"});
    log.LogKey("unknown");
    ASSERT_EQ(log.Lines().size(), 2);
    // The pattern asks only for a non-blank start and some digit before " - ", so the stamp's
    // exact form is left open while the filled text "t v" must end the line.
    const QRegularExpression stamped(QStringLiteral("^\\S.*\\d.* - t v$"));
    EXPECT_TRUE(stamped.match(log.Lines()[0]).hasMatch()) << log.Lines()[0].toStdString();
    EXPECT_TRUE(log.Lines()[1].endsWith(QStringLiteral(" - "))) << "an unknown key logs an empty text";
}

TEST(SftpToolTest, WithoutWorkingSettingsConnectIsNotReadyAndSilent)
{
    // A null stop signal, an empty lookup and a default context carry no settings, so Connect
    // returns srNotReady without writing a line.
    TSFTPTool tool(nullptr, {}, {});
    EXPECT_EQ(tool.Connect(), srNotReady);
    EXPECT_TRUE(tool.LogLines().isEmpty());
}

TEST(SftpToolTest, AStopRequestedBeforeConnectStops)
{
    TStopSignal stop;
    stop.Request();
    TSessionContext context;
    context.settings = TSessionSettings{};
    // The lookup returns each key unchanged, so the single line ends with the raw catalogue key,
    // and the stop requested beforehand wins over the default settings.
    TSFTPTool tool(
        &stop, [](const QString &key) { return key; }, std::move(context));
    EXPECT_EQ(tool.Connect(), srStopped);
    ASSERT_EQ(tool.LogLines().size(), 1);
    EXPECT_TRUE(tool.LogLines()[0].endsWith(QStringLiteral(" - strsSFTP_Arret")));
}

} // namespace
} // namespace talvo
