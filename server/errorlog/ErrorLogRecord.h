#pragma once
// Coded records of the error log and their keyed text arguments.
#include "events/ErrorDetail.h"

#include <memory>
#include <string>
#include <vector>

namespace errorlog {

class IArgument {
public:
    explicit IArgument(const std::string& v) : value(v) {}
    virtual ~IArgument() = default;
    // Member name in the upload body.
    virtual std::string key() const = 0;
    // Key written into the error-log file.
    virtual std::string shortKey() const { return key(); }
    // "shortKey:value", the value unescaped.
    std::string toText() const { return shortKey() + ":" + value; }
    virtual std::unique_ptr<IArgument> clone() const = 0;

    const std::string value;
};

#define ORVANDO_ERRORLOG_ARGUMENT(Class, Key, Short)                                         \
    class Class : public IArgument {                                                         \
    public:                                                                                  \
        explicit Class(const std::string& v) : IArgument(v) {}                               \
        std::string key() const override { return Key; }                                     \
        std::string shortKey() const override { return Short; }                              \
        std::unique_ptr<IArgument> clone() const override { return std::make_unique<Class>(*this); } \
    };

ORVANDO_ERRORLOG_ARGUMENT(_ProcessState, "PS", "PS")
ORVANDO_ERRORLOG_ARGUMENT(_FilePath, "FP", "FP")
ORVANDO_ERRORLOG_ARGUMENT(_InfPath, "INFPath", "INFPath")
ORVANDO_ERRORLOG_ARGUMENT(_InfInformation, "IF", "IF")
ORVANDO_ERRORLOG_ARGUMENT(_LocalFileInformation, "LF", "LF")
ORVANDO_ERRORLOG_ARGUMENT(_VolumnName, "VN", "VN")
ORVANDO_ERRORLOG_ARGUMENT(_StorageType, "ST", "ST")
ORVANDO_ERRORLOG_ARGUMENT(_UsbFormat, "UF", "UF")
ORVANDO_ERRORLOG_ARGUMENT(_UsbClusterSize, "UCS", "UCS")
ORVANDO_ERRORLOG_ARGUMENT(_DeviceName, "DeviceName", "NAME")
ORVANDO_ERRORLOG_ARGUMENT(_DeviceMCode, "DeviceMCode", "DeviceMCode")
ORVANDO_ERRORLOG_ARGUMENT(_ProductName, "NAME", "NAME")
ORVANDO_ERRORLOG_ARGUMENT(_OldSwVersion, "OldSWVer", "SWV")
ORVANDO_ERRORLOG_ARGUMENT(_OldMapVersion, "OldMapVer", "OldMapVer")
ORVANDO_ERRORLOG_ARGUMENT(_NewSwVersion, "NewSWVer", "NewSWVer")
ORVANDO_ERRORLOG_ARGUMENT(_NewMapVersion, "NewMapVer", "NewMapVer")
ORVANDO_ERRORLOG_ARGUMENT(_Brand, "Corporate", "BR")
ORVANDO_ERRORLOG_ARGUMENT(_MatchedBrand, "Corporate", "BR")
ORVANDO_ERRORLOG_ARGUMENT(_UserType, "UserType", "LT")
ORVANDO_ERRORLOG_ARGUMENT(_UserID, "UserID", "ID")
ORVANDO_ERRORLOG_ARGUMENT(_ClientID, "ClientID", "ClientID")
// The following appear only in the upload body.
ORVANDO_ERRORLOG_ARGUMENT(_LastCode, "LastCode", "LastCode")
ORVANDO_ERRORLOG_ARGUMENT(_OsType, "OSType", "OSType")
ORVANDO_ERRORLOG_ARGUMENT(_OsVersion, "OSVer", "OSVer")
ORVANDO_ERRORLOG_ARGUMENT(_ClientVersion, "ClientVer", "ClientVer")
ORVANDO_ERRORLOG_ARGUMENT(_LocalTime, "LocalTime", "LocalTime")
ORVANDO_ERRORLOG_ARGUMENT(_Region, "Region", "Region")
ORVANDO_ERRORLOG_ARGUMENT(_Language, "Language", "Language")
ORVANDO_ERRORLOG_ARGUMENT(_ErrorLogToSend, "ErrorLog", "ErrorLog")

#undef ORVANDO_ERRORLOG_ARGUMENT

// The reason of an error record: one of the known details, or a text of
// its own where the record describes the failure in words.
class _ErrorDetail : public IArgument {
public:
    explicit _ErrorDetail(const std::string& v) : IArgument(v) {}
    explicit _ErrorDetail(ErrorDetail detail) : IArgument(errorDetailText(detail)) {}
    std::string key() const override { return "ED"; }
    std::unique_ptr<IArgument> clone() const override { return std::make_unique<_ErrorDetail>(*this); }
};

} // namespace errorlog

// One error-log entry: an information record ("D") or an error record
// ("E", any kind but Information); a code; and an ordered list of owned
// arguments.
class ErrorLogRecord {
public:
    enum Kind : int { Information = 0, Error = 1 };

    ErrorLogRecord(int kind, int code) : kind(kind), code(code) {}
    ErrorLogRecord(ErrorLogRecord&&) = default;
    ErrorLogRecord& operator=(ErrorLogRecord&&) = default;
    ErrorLogRecord(const ErrorLogRecord&) = delete;
    ErrorLogRecord& operator=(const ErrorLogRecord&) = delete;

    template <typename... Args>
    ErrorLogRecord& addArguments(const Args&... args)
    {
        (arguments.push_back(args.clone()), ...);
        return *this;
    }

    // "E:1", "D:13".
    std::string typeText() const;
    // The arguments' texts separated by ",".
    std::string paramsText() const;

    int kind;
    int code;
    std::vector<std::unique_ptr<errorlog::IArgument>> arguments;
};
