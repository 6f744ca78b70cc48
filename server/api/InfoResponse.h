#pragma once
// The answer to a login or vehicle-list request: the vehicle list, or the
// server's refusal with its additional text (codes 403, 903, 904).
#include "server/api/IResponse.h"
#include "server/api/VehicleInfo.h"

#include <string>
#include <vector>

class InfoResponse : public IResponse {
public:
    explicit InfoResponse(const std::string& body);

    // Fills the vehicle list from the answer text. A result code other than
    // 200 gives no vehicles; an answer that lacks a section, a field or a
    // list item the vehicles need gives 907 and no vehicles.
    void parse(const std::string& body);

    std::vector<VehicleInfo> vehicles;
    std::string additional;
};
