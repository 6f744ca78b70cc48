/*
 * Formats a zone offset as signed hours and supplies the system's current one.
 */
#include "server/api/TimeStrings.h"

#include <QDateTime>
#include <QTimeZone>

#include <cstdio>

std::string formatUtcOffset(int secondsEast)
{
    char number[32];
    std::snprintf(number, sizeof number, "%f", secondsEast / 3600.0);
    std::string text = number;
    // The decimal point stops the loop: 36000 seconds give "10.000000", then "10." and finally
    // "10".
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    if (text == "-0")
        text = "0";
    // A negative number brings its own sign.
    return std::string("UTC") + (secondsEast < 0 && text != "0" ? "" : "+") + text;
}

std::string getUtcOffsetString()
{
    return formatUtcOffset(QTimeZone::systemTimeZone().standardTimeOffset(QDateTime::currentDateTime()));
}
