#pragma once
// The UTC offset text of the download check: "UTC" and the signed hour
// offset of the standard time (no daylight saving), e.g. UTC+9, UTC-5,
// UTC+5.5, UTC+0. The local time text is textconv::getLocalTimeString.
#include <string>

std::string getUtcOffsetString();
// The same for an offset in seconds east of UTC.
std::string formatUtcOffset(int secondsEast);
