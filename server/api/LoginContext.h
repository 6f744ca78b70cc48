#pragma once
// What the login manager hands the authentication service, and what the
// update manager hands it for a download check.
#include <string>

struct LoginContext {
    std::string id;
    std::string password;
    std::string third;      // not read by the service
    int brandIndex = 0;     // brand-code index: 0 "PV", 1 "ZO", 2 "LM"
    int userType = 0;       // 0 sends no credentials, 2 is a dealer
    int value = 0;          // not read by the service
    bool termsAgreed = true;
    bool consignmentAgreed = true;
};

struct DownloadCheckInfo {
    std::string brand;
    std::string deviceName;
    std::string commonInfoName;
    std::string modelCode;
};
