#pragma once
// The process-wide record of what the program currently works with: region,
// language, the GUID the server issued per region, the per-brand login and
// guide preferences, the user's agreements, the developer and proxy
// switches and the operating-system identification sent to the server.
//
// The settings service fills it at start and mirrors later changes into it;
// request building on the services' workers reads it. Every member is
// guarded, so readers on any thread see whole values.
//
// The per-brand getters take a brand-code index (0 Pravenu, 1 Zol,
// 2 Lustrem; see Brand.h), the setters the brand code text itself.
#include "foundation/Language.h"
#include "foundation/Region.h"

#include <map>
#include <mutex>
#include <string>

class ApplicationContext {
public:
    static ApplicationContext& getInstance();

    Region getRegion() const;
    Language getLanguage() const;
    // The GUID of the current region, empty when there is none.
    std::string getGuid() const;
    bool getTermsAgreeCheck() const;
    bool getConsignmentAgreeCheck() const;
    bool isDevelopMode() const;
    bool getUseProxy() const;
    bool getAutoLogin(int brandCodeIndex) const;
    bool getSaveLoginInfo(int brandCodeIndex) const;
    // False while the brand's update guide was dismissed less than 30 days
    // ago; true otherwise (never dismissed, a time in the future, a time
    // that cannot be read).
    bool isAllowToGuide(int brandCodeIndex) const;
    std::string getSdCardAllowInfo() const;
    bool isKoreaRegion() const;
    bool isEuropeServerRegion() const;
    bool isNonMemberRegion() const;
    // The operating-system type the update server expects.
    std::string getOsType() const;
    // The operating system's product version.
    std::string getOsVersion() const;

    // The code is not validated.
    void setRegion(const std::string& regionCode);
    // Made into the server's language code for the current region.
    void setLanguage(const std::string& locale);
    // Keeps an existing GUID of the region.
    void addGuid(const std::string& regionCode, const std::string& guid);
    // Replaces the GUID of the region (a new one issued by the server).
    void setGuid(const std::string& regionCode, const std::string& guid);
    void setTermsAgreeCheck(bool agreed);
    void setConsignmentAgreeCheck(bool agreed);
    void setDevelopMode(bool on);
    void setUseProxy(bool on);
    void setAutoLogin(const std::string& brandCode, bool on);
    void setSaveLoginInfo(const std::string& brandCode, bool on);
    // `time` is the local time the guide was dismissed, "%Y-%m-%d %H:%M:%S".
    void setAllowToGuide(const std::string& brandCode, const std::string& time);
    void setSdCardAllowInfo(const std::string& info);

    ApplicationContext(const ApplicationContext&) = delete;
    ApplicationContext& operator=(const ApplicationContext&) = delete;

private:
    ApplicationContext();

    mutable std::mutex mMutex;
    Region mRegion;
    Language mLanguage;
    bool mTermsAgreeCheck = false;
    bool mConsignmentAgreeCheck = false;
    bool mDevelopMode = false;
    bool mUseProxy = false;
    std::map<std::string, bool> mAutoLogin;
    std::map<std::string, bool> mSaveLoginInfo;
    std::map<std::string, std::string> mGuideTime;
    std::map<std::string, std::string> mGuid;
    std::string mSdCardAllowInfo;
};
