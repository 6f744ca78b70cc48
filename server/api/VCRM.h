#pragma once
// The upload of one vehicle configuration file from the drive to the
// vehicle-data server ("VcrmOrigin" of the deployment, path
// "/offlinevcrm/data.do"), as a multipart form with three encrypted
// headers. Only in the Korean region and only when the user accepted both
// agreements.
#include <string>
#include <utility>
#include <vector>

class VCRM {
public:
    // Reads the whole file at once.
    VCRM(const std::string& path, const std::string& name);

    // The upload; its answer is only logged.
    void doRequest();

    // The upload's file name: the path cut before its last "." + ".zip".
    static std::string uploadFileName(const std::string& path);

    const std::string& data() const { return mData; }

private:
    std::string mData;
    std::string mPath;
    std::string mName;
    std::vector<std::pair<std::string, std::string>> mHeaders;
};
