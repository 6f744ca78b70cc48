#pragma once
// The optional installation file "configInfo.xml" (one folder above the
// program folder): the self-update address, a software version that
// replaces the built-in one, the debugging switches (debug log, local
// proxy) and the deployment values (element "Deployment", one child per key).
#include <mutex>
#include <string>

class ConfigScript {
public:
    ConfigScript();
    ~ConfigScript();

    ConfigScript(const ConfigScript&) = delete;
    ConfigScript& operator=(const ConfigScript&) = delete;

    // Reads the file at the UTF-8 path. False, with an error line, when it
    // cannot be opened or is not well-formed XML; the values then stay as
    // they were. Elements that are absent leave their values unchanged. The
    // children of "Deployment" go to deployment::setValues.
    bool parseInfoXml(const std::string& path);

    std::string getLiveUpdatingUrl() const;
    std::string getSoftwareVersion() const;
    // Debug logging is on when this is exactly "true".
    std::string getDebugLogEnable() const;
    // True when the file said exactly "true": transfers go through the local
    // proxy (127.0.0.1:8866), certificate verification stays on.
    bool getUseProxy() const;

private:
    mutable std::mutex mMutex;
    std::string mLiveUpdatingUrl;
    std::string mSoftwareVersion;
    std::string mDebugLogEnable;
    bool mUseProxy = false;
};
