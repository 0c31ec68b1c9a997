/*
 * Tests of time zone biases and of converting UTC day counts to local time, run under several
 * zones by setting TZ for the process. ScopedTimeZone sets TZ and calls tzset on construction. On
 * destruction it restores the earlier value, or unsets TZ, so each loop case runs in its own zone.
 * Biases are in quarter hours and positive west of UTC: UTC+1 is -4.
 */
#include "dates/time_zone.h"
#include "files/file_layer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <utime.h>

namespace talvo {
namespace {

// Runs the tests of one time zone and puts the process's zone back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char *zone)
    {
        // The earlier TZ value is copied into a std::string before setenv, which may replace the
        // buffer that getenv's pointer refers to. tzset makes the C library reread TZ.
        if (const char *previous = std::getenv("TZ")) {
            previous_ = previous;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (previous_) {
            ::setenv("TZ", previous_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    // Empty when TZ was unset, so the destructor unsets it rather than setting an empty zone.
    std::optional<std::string> previous_;
};

// 2026-01-15 12:00 UTC and 2026-07-15 12:00 UTC.
constexpr std::time_t kWinter = 1768478400;
constexpr std::time_t kSummer = 1784116800;

// The bias is taken at the given instant, so a zone with daylight saving gives two values. For
// example, St John's at UTC-3:30 is 210 minutes west, which is 14 quarters.
TEST(TimeZoneBiasQuarters, IsTheOffsetInEffectWhenRead)
{
    const struct {
        const char *zone;
        std::time_t at;
        double expectedQuarters;
    } cases[] = {
        {"Europe/Paris", kWinter, -4},     // UTC+1
        {"Europe/Paris", kSummer, -8},     // UTC+2, daylight saving
        {"America/St_Johns", kWinter, 14}, // UTC-3:30
        {"America/St_Johns", kSummer, 10}, // UTC-2:30
        {"Asia/Kathmandu", kWinter, -23},  // UTC+5:45, no daylight saving
        {"Asia/Kathmandu", kSummer, -23},  {"UTC", kWinter, 0},
    };
    for (const auto &c : cases) {
        const ScopedTimeZone zone(c.zone);
        EXPECT_EQ(TimeZoneBiasQuarters(c.at), c.expectedQuarters) << c.zone << " at " << c.at;
    }
}

TEST(TimeZoneBiasQuarters, DropsTheRemainderTowardsZero)
{
    // Minutes are divided by 15 with truncation toward zero: -50 / 15 = -3.33 gives -3, and 210 /
    // 15 gives 14.
    EXPECT_EQ(BiasMinutesToQuarters(-120), -8);
    EXPECT_EQ(BiasMinutesToQuarters(-50), -3);
    EXPECT_EQ(BiasMinutesToQuarters(50), 3);
    EXPECT_EQ(BiasMinutesToQuarters(210), 14);
}

TEST(UtcToLocal, ShiftsByTheBiasInQuarterHours)
{
    const double noon = 46367.5; // 2026-12-11 12:00
    // Local time is UTC minus bias × 15 minutes. A bias of -8 adds 2 hours, and 14 subtracts 3.5
    // hours.
    EXPECT_DOUBLE_EQ(UtcToLocal(noon, -8), 46367.5 + 2.0 / 24);
    EXPECT_DOUBLE_EQ(UtcToLocal(noon, 14), 46367.5 - 3.5 / 24);
    EXPECT_DOUBLE_EQ(UtcToLocal(noon, -23), 46367.5 + 5.75 / 24);
    // Across midnight: 23:00 UTC in Paris in summer is 01:00 the next day.
    EXPECT_DOUBLE_EQ(UtcToLocal(46367.0 + 23.0 / 24, -8), 46368.0 + 1.0 / 24);
}

TEST(LongFileModifiedTime, IsTheLastWriteInTheLocalZone)
{
    QTemporaryDir folder;
    const std::string path = QFile::encodeName(folder.filePath(QStringLiteral("f"))).toStdString();
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // 2026-12-11 14:05:00 UTC.
    const struct utimbuf times {
        1796997900, 1796997900
    };
    // utime sets both the access and the modification time to the same instant.
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
    // 14:05 is 845 minutes, divided by 1440 minutes per day. The offsets are in minutes east of
    // UTC, so Paris adds 60.
    const double utc = 46367.0 + (14 * 60 + 5) / 1440.0;
    const struct {
        const char *zone;
        int offsetMinutes;
    } cases[] = {{"Europe/Paris", 60}, {"America/St_Johns", -210}, {"Asia/Kathmandu", 345}};
    for (const auto &c : cases) {
        const ScopedTimeZone zone(c.zone);
        EXPECT_DOUBLE_EQ(LongFileModifiedTime(path), utc + c.offsetMinutes / 1440.0) << c.zone;
        EXPECT_DOUBLE_EQ(FileLastWriteUtc(path), utc) << c.zone;
    }
}

TEST(UtcToLocal, UsesTheProcessBiasSetOnce)
{
    // The process bias is expected to start at 0. It is reset to 0 at the end so later tests find
    // the same start.
    EXPECT_EQ(TimeZoneBias(), 0);
    EXPECT_EQ(UtcToLocal(46367.5), 46367.5);
    SetTimeZoneBias(-8);
    EXPECT_DOUBLE_EQ(UtcToLocal(46367.5), 46367.5 + 2.0 / 24);
    SetTimeZoneBias(0);
}

} // namespace
} // namespace talvo
