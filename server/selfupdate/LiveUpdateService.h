#pragma once
// The self-update hand-over: fetches the package description
// "packageInfo.xml" into the private temporary folder "QeB" (where Vantrel
// reads it), tells the release version it names, and starts Vantrel from
// the installation's "package" folder, detached, with the product name, the
// current version and the mode flag.
#include "server/selfupdate/LiveUpdateScript.h"

#include <string>

class ConfigScript;
class IHPlatformListener;

class LiveUpdateService {
public:
    // `config` gives the configured description address (may be null);
    // `applicationDir` is the program folder (empty: Qt's application folder).
    LiveUpdateService(IHPlatformListener* owner, const ConfigScript* config, std::string applicationDir = {});
    ~LiveUpdateService();

    LiveUpdateService(const LiveUpdateService&) = delete;
    LiveUpdateService& operator=(const LiveUpdateService&) = delete;

    // Synchronous. state: 0 the description was fetched over https and read
    // (version = its release version, possibly empty); 2 the server
    // answered, but not with a readable description (an error status, not
    // XML, an answer that went wrong after its status line, one past the
    // description's size cap, or an answer over plain http, which is never
    // trusted to start a self-update and not kept); 3 no answer came (or
    // the file could not be written). `version` is left alone unless the
    // state is 0.
    void requestNewQeBAppVersionInfo(int& state, std::string& version);

    // Starts Vantrel with "Orvando", `version` and the flag in decimal, as an
    // argument vector, detached; returns at once.
    // False when Vantrel could not be started.
    bool executeVantrelApp(const std::string& version, int flag);

    // The private temporary folder + "QeB".
    static std::string getTempDirPath();
    // The update host's origin (deployment "LiveUpdateOrigin", else the API
    // origin "ServerOrigin"), without a final "/".
    static std::string getDefaultHost();
    static std::string getPackageInfoUrlPath();
    static std::string getPackageInfoFileName();
    static std::string getPackageDirName();
    static std::string getVantrelFileName();

    // The installation folder of a program folder: the folder above a final
    // "/package" component; false (the folder kept) when there is none.
    static bool installPathFromApplicationDir(const std::string& applicationDir, std::string& installPath);

    // The longest the description download may take in all (one minute
    // unless set); the connect and stall limits apply as well.
    void setTotalTimeoutMs(long ms) { mTotalTimeoutMs = ms; }

    const std::string& installPath() const { return mInstallPath; }
    // The path Vantrel is started from.
    std::string vantrelPath() const;
    // The last description read.
    const LiveUpdateScript& script() const { return mScript; }

private:
    // The address of the description.
    std::string packageInfoUrl() const;
    // Fetches `url` into `path` through a temporary file: 0 on a 2xx
    // answer over https; 2 when the server answered otherwise or over plain
    // http (nothing is kept); 3 when no answer came or the file could not
    // be written.
    int download(const std::string& url, const std::string& path);

    IHPlatformListener* mOwner;
    const ConfigScript* mConfig;
    std::string mInstallPath;
    LiveUpdateScript mScript;
    long mTotalTimeoutMs;
};
