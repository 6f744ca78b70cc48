#pragma once
// Reader of the small files that say which software version, and which
// vehicle, a navigation package belongs to: "swversion/swversion.info" and
// download journals (".ver").
#include <string>
#include <vector>

#include "foundation/settings/VersionFileReader.h"

class VersionFileControl : public IVersionFileReader {
public:
    enum Kind {
        KindNone = 0,
        KindSoftwareVersion = 1, // swversion.info
        KindJournal = 2,         // journal with a "+" header
        KindStarJournal = 3,     // journal with a "*" header
    };

    VersionFileControl();

    void reset();
    // Kind 1 reads a software version file, 2 or 3 a journal (its header
    // decides the kind found); any other kind reads nothing.
    int readVersionFile(int kind, const std::string& path) override;
    int fileSWversionRead(const std::string& path);
    int fileVerRead(const std::string& path);
    int parseVerFileFields(const std::vector<std::string>& first, const std::vector<std::string>& second);

    // Cuts an optional ":true" / ":false" suffix (any case) off `version`.
    static bool removeOneBinary(std::string& version);
    static void versionParsing(std::vector<std::string>& parts, const std::string& version);

    int getVersionKind() const { return mVersionKind; }
    std::string getSoftwareVersion() const { return mSoftwareVersion; }
    std::string getUpdateVersion() const { return mUpdateVersion; }
    std::string getCommonInfoName() const { return mCommonInfoName; }
    std::string getBrand() const { return mBrand; }
    std::string getModelName() const { return mModelName; }
    std::string getModelCode() const { return mModelCode; }
    std::string getHeaderFlag() const { return mHeaderFlag; }
    std::string getEntryVersion() const { return mEntryVersion; }
    std::vector<std::string> getVersionParts() const { return mVersionParts; }
    bool getOneBinaryFlag() const { return mOneBinaryFlag; }

private:
    int mVersionKind = KindNone;
    std::string mUpdateVersion;
    std::string mSoftwareVersion;
    std::vector<std::string> mVersionParts;
    std::string mCommonInfoName;
    std::string mBrand;
    std::string mModelName;
    std::string mModelCode;
    std::string mHeaderFlag;
    std::string mEntryVersion;
    bool mOneBinaryFlag = false;
};
