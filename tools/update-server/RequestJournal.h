#pragma once
// The server's record of every request, one JSON object per line, for the
// tests to read: method, path, headers, the answer's status, the body keys
// with encrypted fields decrypted (passwords never written), the parts of a
// multipart form (name, file name, size) and the decrypted upload headers.
#include <nlohmann/json.hpp>

#include <fstream>
#include <mutex>
#include <string>

namespace updateserver {

class RequestJournal {
public:
    bool open(const std::string& path);
    void write(const nlohmann::json& entry);

private:
    std::mutex mMutex;
    std::ofstream mOut;
};

} // namespace updateserver
