/*
 * Turns a record into text: a kind other than Information, whatever its number, gives "E", and no
 * arguments give an empty text.
 */
#include "server/errorlog/ErrorLogRecord.h"

std::string ErrorLogRecord::typeText() const
{
    return std::string(kind == Information ? "D" : "E") + ":" + std::to_string(code);
}

std::string ErrorLogRecord::paramsText() const
{
    std::string text;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            text += ",";
        text += arguments[i]->toText();
    }
    return text;
}
