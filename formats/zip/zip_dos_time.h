#pragma once
// DOS date and time fields (local time, two-second resolution).

#include <cstdint>
#include <ctime>

namespace talvo::zip {

std::time_t TimeOfDosDateTime(std::uint16_t date, std::uint16_t time);
// Date in the high 16 bits, time in the low 16 bits; instants before 1980
// or after 2107 give the first or last value the fields can hold.
std::int32_t DosDateTimeOf(std::time_t instant);

} // namespace talvo::zip
