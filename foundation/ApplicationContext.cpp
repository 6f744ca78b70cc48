/*
 * Keeps one shared record of settings behind a single mutex, which the getters and setters of
 * stored values take for each access. Per-brand values sit in maps keyed by brand code text, so
 * their getters first turn the brand-code index into that text. GUIDs are keyed by region code,
 * and the one returned depends on the region set at that moment. The mutex is not recursive:
 * setLanguage and the region checks call getRegion without holding it.
 */
#include "foundation/ApplicationContext.h"

#include "foundation/Clock.h"
#include "foundation/CodeTables.h"
#include "foundation/Log.h"

#include <QSysInfo>

#include <cctype>
#include <ctime>

namespace {

// 30 days in seconds, 2,592,000. The leading 30.0 makes the product a double, like the elapsed
// time it is compared with.
constexpr double kGuidePauseSeconds = 30.0 * 24 * 60 * 60;

// The caller must hold mMutex, because the map is read by reference. A brand with no entry reads
// as false.
bool flagOf(const std::map<std::string, bool>& flags, int brandCodeIndex)
{
    const auto it = flags.find(toBrandCode(brandCodeIndex));
    return it != flags.end() && it->second;
}

// Reads "%Y-%m-%d %H:%M:%S" as local time into seconds since the epoch.
// Reading stops at the first field that does not match; the fields not
// read stay zero. False when no time results.
bool parseLocalTime(const std::string& text, double& seconds)
{
    struct Field {
        int* value;
        int maxDigits;
        char separator; // expected before the field; 0 for the first
    };
    std::tm tm{};
    int year = 0;
    int month = 0;
    Field fields[] = {
        {&year, 4, 0},          {&month, 2, '-'},      {&tm.tm_mday, 2, '-'},
        {&tm.tm_hour, 2, ' '},  {&tm.tm_min, 2, ':'},  {&tm.tm_sec, 2, ':'},
    };
    std::string::size_type pos = 0;
    // The fields are read in text order, each after its separator. Text that ends after the
    // minutes still gives a time, with zero seconds.
    for (auto& field : fields) {
        if (field.separator) {
            if (pos >= text.size() || text[pos] != field.separator)
                break;
            ++pos;
        }
        int digits = 0;
        int value = 0;
        // Takes one digit up to maxDigits, so "3" and "03" both read as month 3 and value cannot
        // overflow. The cast is needed because isdigit is undefined for negative char values.
        while (pos < text.size() && digits < field.maxDigits
               && std::isdigit(static_cast<unsigned char>(text[pos]))) {
            value = value * 10 + (text[pos] - '0');
            ++pos;
            ++digits;
        }
        if (digits == 0)
            break;
        *field.value = value;
    }
    // std::tm counts years from 1900 and months from 0: year 2024 and month 3 become 124 and 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    // -1 lets mktime work out whether daylight saving applies. The zero left by the initializer
    // would claim standard time and shift summer times.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1))
        return false;
    seconds = static_cast<double>(t);
    return true;
}

} // namespace

ApplicationContext& ApplicationContext::getInstance()
{
    // Built on the first call; the language guarantees a single construction even when several
    // threads arrive together.
    static ApplicationContext instance;
    return instance;
}

ApplicationContext::ApplicationContext()
    : mLanguage("ko", Region())
{
}

Region ApplicationContext::getRegion() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRegion;
}

Language ApplicationContext::getLanguage() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLanguage;
}

std::string ApplicationContext::getGuid() const
{
    // One lock covers both the region and the lookup, so a setRegion on another thread cannot come
    // between them.
    std::lock_guard<std::mutex> lock(mMutex);
    const auto it = mGuid.find(mRegion.code());
    return it == mGuid.end() ? std::string() : it->second;
}

bool ApplicationContext::getTermsAgreeCheck() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mTermsAgreeCheck;
}

bool ApplicationContext::getConsignmentAgreeCheck() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mConsignmentAgreeCheck;
}

bool ApplicationContext::isDevelopMode() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDevelopMode;
}

bool ApplicationContext::getUseProxy() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mUseProxy;
}

bool ApplicationContext::getAutoLogin(int brandCodeIndex) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return flagOf(mAutoLogin, brandCodeIndex);
}

bool ApplicationContext::getSaveLoginInfo(int brandCodeIndex) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return flagOf(mSaveLoginInfo, brandCodeIndex);
}

bool ApplicationContext::isAllowToGuide(int brandCodeIndex) const
{
    std::string time;
    {
        // Only the copy needs the lock. Parsing and reading the clock work on the local text and
        // do not hold up other threads.
        std::lock_guard<std::mutex> lock(mMutex);
        const auto it = mGuideTime.find(toBrandCode(brandCodeIndex));
        if (it != mGuideTime.end())
            time = it->second;
    }
    if (time.empty())
        return true;
    double dismissed = 0;
    if (!parseLocalTime(time, dismissed))
        return true;
    // Both sides are seconds since the epoch; dividing by 1000.0 keeps the fraction of the
    // milliseconds.
    const double elapsed = Clock::now().toMSecsSinceEpoch() / 1000.0 - dismissed;
    // One day after dismissal, elapsed is 86,400 and the result is false. At exactly 0 or
    // 2,592,000 the guide is allowed again, as both bounds are exclusive.
    return !(elapsed > 0 && elapsed < kGuidePauseSeconds);
}

std::string ApplicationContext::getSdCardAllowInfo() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSdCardAllowInfo;
}

bool ApplicationContext::isKoreaRegion() const
{
    return getRegion().isKorea();
}

bool ApplicationContext::isEuropeServerRegion() const
{
    return getRegion().isEuropeServerRegion();
}

bool ApplicationContext::isNonMemberRegion() const
{
    return getRegion().isNonMemberRegion();
}

std::string ApplicationContext::getOsType() const
{
    return "win";
}

std::string ApplicationContext::getOsVersion() const
{
    return QSysInfo::productVersion().toStdString();
}

void ApplicationContext::setRegion(const std::string& regionCode)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mRegion = Region(regionCode);
}

// Uses the region in force at the time of the call, so set the region first. A later setRegion
// leaves the stored language as it is.
void ApplicationContext::setLanguage(const std::string& locale)
{
    // getRegion locks mMutex itself, so this has to come before the block below; inside it, the
    // thread would lock the same mutex twice.
    const Language language(locale, getRegion());
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLanguage = language;
    }
    LOG_PRINT(LOG_INFO, "language: %s", language.code().c_str());
}

void ApplicationContext::addGuid(const std::string& regionCode, const std::string& guid)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // emplace does nothing when the region already has an entry, even an empty one.
    mGuid.emplace(regionCode, guid);
}

void ApplicationContext::setGuid(const std::string& regionCode, const std::string& guid)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mGuid[regionCode] = guid;
}

void ApplicationContext::setTermsAgreeCheck(bool agreed)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mTermsAgreeCheck = agreed;
}

void ApplicationContext::setConsignmentAgreeCheck(bool agreed)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mConsignmentAgreeCheck = agreed;
}

void ApplicationContext::setDevelopMode(bool on)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mDevelopMode = on;
}

void ApplicationContext::setUseProxy(bool on)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mUseProxy = on;
}

void ApplicationContext::setAutoLogin(const std::string& brandCode, bool on)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mAutoLogin[brandCode] = on;
}

void ApplicationContext::setSaveLoginInfo(const std::string& brandCode, bool on)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSaveLoginInfo[brandCode] = on;
}

// The text is stored unparsed and read again at each isAllowToGuide call. An empty time ends the
// pause.
void ApplicationContext::setAllowToGuide(const std::string& brandCode, const std::string& time)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mGuideTime[brandCode] = time;
}

void ApplicationContext::setSdCardAllowInfo(const std::string& info)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSdCardAllowInfo = info;
}
