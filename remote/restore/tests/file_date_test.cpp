// The date a restored file is given.

#include "restore/file_date.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvo {
namespace {

// The date-time double of an ISO UTC text with milliseconds.
TDateTime DateOf(const char *iso)
{
    const QDateTime at = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
    return 25569.0 + double(at.toMSecsSinceEpoch()) / 86400000.0;
}

std::int64_t SecondsOf(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toSecsSinceEpoch();
}

// Each case's version time must come out rounded down to an even second, whatever the bias. For
// example 02:00:03.900 gives 02:00:02, 10.000 stays 10, and 31.250 gives 30. The 1969 case shows
// that a time before 1970 also goes down, to 58, rather than toward zero.
TEST(FileDateTest, SecondsGoDownToTheEvenSecondInEveryTimeZone)
{
    const struct {
        const char *version;
        double bias;
        const char *file;
    } cases[] = {
        {"2025-04-12T02:00:03.900Z", 0, "2025-04-12T02:00:02Z"},
        {"2025-04-14T09:09:09.000Z", 0, "2025-04-14T09:09:08Z"},
        {"2025-01-02T00:00:10.000Z", 0, "2025-01-02T00:00:10Z"},
        {"2025-03-05T11:00:17.600Z", 0, "2025-03-05T11:00:16Z"},
        {"2025-03-05T11:00:31.250Z", 0, "2025-03-05T11:00:30Z"},
        {"2025-03-05T11:00:13.000Z", -8, "2025-03-05T11:00:12Z"}, // two hours east
        {"2025-07-05T11:00:13.000Z", 20, "2025-07-05T11:00:12Z"}, // five hours west
        {"1969-12-31T23:59:59.000Z", 0, "1969-12-31T23:59:58Z"},  // before 1970 too
    };
    // Streaming the version text names the failing case in the test output.
    for (const auto &c : cases)
        EXPECT_EQ(RestoredFileTime(DateOf(c.version), c.bias), SecondsOf(c.file)) << c.version;
}

TEST(FileDateTest, FloatNoiseJustBelowASecondDoesNotLoseIt)
{
    // 1e-11 of a day is about 0.86 microseconds, so the value lies just under 10 s. The result
    // must still be 10 and not 8, so the conversion must absorb float noise before it rounds down
    // to an even second.
    const TDateTime justBelow = DateOf("2025-01-02T00:00:10.000Z") - 1e-11;
    EXPECT_EQ(RestoredFileTime(justBelow, 0), SecondsOf("2025-01-02T00:00:10Z"));
}

TEST(FileDateTest, SetsAndReadsTheModificationTime)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("f"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // An even number of seconds is written and must be read back unchanged.
    ASSERT_TRUE(SetFileTime(path, 1744423202));
    EXPECT_EQ(FileTimeOf(path), 1744423202);
    // A path that does not exist makes the setter return false and the reader return nullopt.
    EXPECT_FALSE(SetFileTime(folder.filePath(QStringLiteral("missing")), 1));
    EXPECT_EQ(FileTimeOf(folder.filePath(QStringLiteral("missing"))), std::nullopt);
    // DosSeconds floors to even: 3 gives 2, and -3 gives -4 rather than -2.
    EXPECT_EQ(DosSeconds(3), 2);
    EXPECT_EQ(DosSeconds(-3), -4);
}

} // namespace
} // namespace talvo
