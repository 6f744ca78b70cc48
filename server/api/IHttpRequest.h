#pragma once
// One request of the update server's API. Subclasses say where it goes
// (getPath) and what it carries (makePostParams); the two transfer
// operations send it once and return the raw outcome. A request object is
// used once: created, filled, sent, attached to its result.
#include "server/api/ServerResponse.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class IHttpRequest {
public:
    using HeaderList = std::vector<std::pair<std::string, std::string>>;

    explicit IHttpRequest(int requestType) : mRequestType(requestType) {}
    virtual ~IHttpRequest() = default;

    // Hook before the header list of a GET is read; empty here.
    virtual void makeGetParams() {}
    // Fills the JSON body; empty here.
    virtual void makePostParams() {}
    // The API host: the European origin for the European server regions,
    // else the default origin; chosen anew for every request.
    virtual std::string getHost();
    virtual std::string getPath() = 0;

    // One GET / one POST of the compact JSON body, on the calling thread,
    // 10 s in all, no retry. A ServerResponse for a 200 answer, else an
    // ErrorResponse (the answer's body is dropped) with 905 for no network,
    // 908 for a refused certificate, 909 for a wrong answer.
    std::shared_ptr<RawResponse> doGetRequest();
    std::shared_ptr<RawResponse> doPostRequest();

    // The body as it goes on the wire: compact JSON, keys sorted by name.
    std::string serializedBody() const { return mBody.dump(); }

    int requestId() const { return mRequestId; }
    void setRequestId(int id) { mRequestId = id; }
    int requestType() const { return mRequestType; }
    const nlohmann::json& body() const { return mBody; }
    const HeaderList& headers() const { return mHeaders; }

protected:
    int mRequestId = 0;
    nlohmann::json mBody = nlohmann::json::object();
    HeaderList mHeaders;
    int mRequestType;
};
