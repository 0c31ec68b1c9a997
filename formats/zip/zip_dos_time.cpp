/*
 * Converts between time_t and the packed DOS date and time words, in local time. Decoding goes
 * through mktime, with daylight saving left for the library to work out. Encoding goes through
 * localtime_r, with out-of-range years clamped.
 */
#include "zip/zip_dos_time.h"

namespace talvo::zip {

std::time_t TimeOfDosDateTime(std::uint16_t date, std::uint16_t time)
{
    std::tm local{};
    local.tm_year = 80 + (date >> 9);
    local.tm_mon = ((date >> 5) & 15) - 1;
    local.tm_mday = date & 31;
    local.tm_hour = time >> 11;
    local.tm_min = (time >> 5) & 63;
    // The field counts two-second steps, so 29 gives 58 seconds.
    local.tm_sec = (time & 31) * 2;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::int32_t DosDateTimeOf(std::time_t instant)
{
    std::tm local{};
    localtime_r(&instant, &local);
    // The fields hold the years 1980 to 2107: instants outside are clamped.
    if (local.tm_year < 80 || local.tm_year > 207) {
        const bool early = local.tm_year < 80;
        local.tm_year = early ? 80 : 207;
        local.tm_mon = early ? 0 : 11;
        local.tm_mday = early ? 1 : 31;
        local.tm_hour = early ? 0 : 23;
        local.tm_min = early ? 0 : 59;
        // This is 58, not 59, because the halved seconds field cannot hold an odd second.
        local.tm_sec = early ? 0 : 58;
    }
    const std::uint32_t date =
        std::uint32_t((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday) & 0xFFFF;
    // Odd seconds round down: 59 seconds is stored as 29, which reads back as 58.
    const std::uint32_t time = std::uint32_t(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    return std::int32_t(date << 16 | time);
}

} // namespace talvo::zip
