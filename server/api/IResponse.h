#pragma once
// Base of the parsed server answers. `type` is the request type the answer
// belongs to; `returnCode` is 200 until the parser reads the server's code
// (or sets the program's own: 906 refused notice list, 907 an answer that
// could not be read).
#include <memory>

class IHttpRequest;

class IResponse {
public:
    virtual ~IResponse() = default;

    int type = 0;
    int returnCode = 200;
    int requestId = 0;
    std::shared_ptr<IHttpRequest> request;

protected:
    explicit IResponse(int answerType) : type(answerType) {}
};
