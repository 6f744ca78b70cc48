#pragma once
// The upload of the error log to "/api/SetDownErrorLogV2": a JSON body of 19
// text members (names in ascending order on the wire) that keeps the last
// values the records carried, completed with the client's description at
// every upload.
#include "server/api/IHttpRequest.h"
#include "server/errorlog/ErrorLogRecord.h"

#include <mutex>
#include <string>

class ApplicationContext;

namespace errorlog {

class ErrorLogDownloadRequest : public IHttpRequest {
public:
    ErrorLogDownloadRequest();

    // The member named by the argument's long key becomes its value.
    void set(const IArgument& argument);
    template <typename... Args>
    void set(const IArgument& first, const Args&... rest)
    {
        set(first);
        (set(rest), ...);
    }
    // Sets a member by name (only the body's own members).
    void setMember(const std::string& name, const std::string& value);
    std::string member(const std::string& name) const;

    // Completes the body with the client's description and `errorLog`,
    // posts it once (10 s, no retry) and returns true only when the server
    // answered 2xx.
    bool post(const std::string& errorLog);

    std::string getPath() override;

    // The body as sent: compact JSON, members sorted by name; bytes that
    // are not UTF-8 are sent as replacement characters.
    std::string serializedBody() const;

private:
    ApplicationContext* mContext;
    std::mutex mMutex;
};

} // namespace errorlog
