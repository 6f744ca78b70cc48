#pragma once
// One vehicle and its navigation device, as the server's vehicle list
// delivers it. Copied freely: lists move from the login answer into the
// managers and the scene controllers. A new record has every text empty and
// the registration flag false.
#include <string>

struct VehicleInfo {
    std::string resultCode;      // the answer's result code, the same in every vehicle
    std::string userText;        // the account the answer is for ("guest" for guests)
    std::string commonInfoName;  // INF file name when the vehicle has one INF
    std::string firstInfName;    // the two INF names of a vehicle with two INF files
    std::string secondInfName;
    std::string serviceFlag;     // the vehicle is served when it contains "1"
    std::string infUrl;          // where the INF of commonInfoName is fetched
    std::string firstInfUrl;
    std::string secondInfUrl;
    std::string brand;
    std::string vehicleName;     // in the local language
    std::string deviceName;      // in the local language
    std::string deviceText2;     // kept, no reader
    bool isRegistered = false;   // registered to the account
    std::string deviceImageUrl;  // fetched in the Korean region
    std::string deviceImageName;
    std::string m_code;          // model code
    std::string platformImageUrl;
    std::string platformImageName;
    std::string mapImageUrl;     // fetched outside the Korean region
    std::string mapImageName;
    std::string swVersion;       // software version of the package for this device
    std::string type;            // storage type: "SD", "USB" or "DVD"
    std::string platform;        // head-unit platform key
    std::string modelName;
    std::string vehicleNameEn;   // English forms of vehicleName and deviceName
    std::string deviceNameEn;
    std::string swVersionIndex;  // version patterns with "*" and "?" wildcards
    std::string section16Text;
    std::string section17Text;

    VehicleInfo() = default;
};
