#pragma once
// Reader of "packageInfo.xml": the current release of the program and the
// packages and files that install it. Shared by Orvando and Vantrel.
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

struct ScriptRelease {
    std::string version;
    std::string date;
};

struct ScriptPackage {
    std::string name;
    std::string sha1;
    std::string host;
    std::string source;
    std::string platform;
    int size = 0;
};

struct ScriptFile {
    std::string name;
    std::string package;
    std::string linkTarget;
    std::string platform;
    std::string exec;
    int permissions = 0;
    bool isMainBinary = false;
};

class LiveUpdateScript {
public:
    LiveUpdateScript();
    ~LiveUpdateScript();

    // True when the file was loaded as XML and read. Reading a further file
    // appends its packages and files and replaces the release when it has one.
    // A symbolic link in the file's place is refused.
    bool parseInfoXml(const std::string& path);

    ScriptRelease getRelease() const { return mRelease; }
    const std::vector<ScriptPackage>& packages() const { return mPackages; }
    const std::vector<ScriptFile>& files() const { return mFiles; }

    static ScriptFile parseFile(const tinyxml2::XMLElement* element);
    static ScriptPackage parsePackage(const tinyxml2::XMLElement* element);
    static ScriptRelease parseRelease(const tinyxml2::XMLElement* element);

private:
    void parseRoot(const tinyxml2::XMLElement* root);

    ScriptRelease mRelease;
    std::vector<ScriptPackage> mPackages;
    std::vector<ScriptFile> mFiles;
};
