/*
 * Turns the XML description into a release, a list of packages and a list of files. parseInfoXml
 * opens and loads the document, then parseRoot walks the sections below the root and passes their
 * elements to static parsers, which build plain values from child texts. Numeric texts go through
 * helpers that clamp or fall back to 0, so a malformed number does not fail the read.
 */
#include "server/selfupdate/LiveUpdateScript.h"

#include "foundation/Log.h"
#include "foundation/XmlUtils.h"

#include <QFileInfo>
#include <QString>

#include <tinyxml2.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string childText(const tinyxml2::XMLElement* parent, const char* name)
{
    return getXmlElementText(parent->FirstChildElement(name));
}

// The C conversion "%i": decimal, octal with a leading 0, hex with 0x, an
// optional sign; values beyond the int range are clamped instead of being
// left undefined.
int parsePermissions(const std::string& text)
{
    const size_t start = text.find_first_not_of(" \t\n\v\f\r");
    if (start == std::string::npos) {
        LOG_PRINT(LOG_INFO, "read fail : %s", text.c_str());
        return 0;
    }
    const char* begin = text.c_str() + start;
    char* end = nullptr;
    errno = 0;
    // Base 0 lets the prefix choose the radix: "0755" and "0x1ED" both give 493, but "755" is
    // decimal 755. Text after the number is ignored.
    const long long v = std::strtoll(begin, &end, 0);
    if (end == begin)
        return 0;
    // strtoll itself stops at the long long limits, so even a number too long for that type ends
    // up clamped here.
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// The C conversion atoi, without its undefined overflow: leading digits,
// clamped to the int range; 0 when the text starts with no number.
int leadingInt(const std::string& text)
{
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

bool parseMainBinary(const std::string& text)
{
    // Only the exact lower-case word counts; otherwise a nonzero leading number means true. "1"
    // and "-1" are true, "0" and "True" are false.
    return text == "true" || leadingInt(text) != 0;
}

} // namespace

LiveUpdateScript::LiveUpdateScript()
{
    LOG_PRINT(LOG_INFO, "package description reader created");
}

LiveUpdateScript::~LiveUpdateScript()
{
    LOG_PRINT(LOG_INFO, "package description reader ended");
}

bool LiveUpdateScript::parseInfoXml(const std::string& path)
{
    // Tested before the open, which would follow the link and read its target.
    if (QFileInfo(QString::fromStdString(path)).isSymLink()) {
        LOG_PRINT(LOG_ERROR, "refused symbolic link: %s", path.c_str());
        return false;
    }
    FILE* file = xmlFileOpen(path.c_str(), "rb");
    if (!file)
        return false;
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLError result = doc.LoadFile(file);
    // LoadFile leaves a FILE it was handed open, so it is closed here, ahead of the result test,
    // to cover the failure path as well.
    std::fclose(file);
    if (result != tinyxml2::XML_SUCCESS)
        return false;

    LOG_PRINT(LOG_INFO, "Loaded script from: %s", path.c_str());
    // Members are touched only after a successful load, so a failed one keeps what earlier files
    // gave. A document without a root element adds nothing yet still counts as read.
    if (const tinyxml2::XMLElement* root = doc.FirstChildElement())
        parseRoot(root);
    return true;
}

void LiveUpdateScript::parseRoot(const tinyxml2::XMLElement* root)
{
    if (const tinyxml2::XMLElement* release = root->FirstChildElement("release"))
        mRelease = parseRelease(release);
    // Only the first section of this name is read, and only its direct "package" children, in
    // document order.
    if (const tinyxml2::XMLElement* packages = root->FirstChildElement("packages")) {
        for (auto* p = packages->FirstChildElement("package"); p; p = p->NextSiblingElement("package"))
            mPackages.push_back(parsePackage(p));
    }
    if (const tinyxml2::XMLElement* install = root->FirstChildElement("install")) {
        for (auto* f = install->FirstChildElement("file"); f; f = f->NextSiblingElement("file"))
            mFiles.push_back(parseFile(f));
    }
}

ScriptFile LiveUpdateScript::parseFile(const tinyxml2::XMLElement* element)
{
    ScriptFile file;
    file.name = childText(element, "name");
    file.package = childText(element, "package");
    file.permissions = parsePermissions(childText(element, "permissions"));
    file.linkTarget = childText(element, "target");
    file.isMainBinary = parseMainBinary(childText(element, "is-main-binary"));
    file.platform = childText(element, "platform");
    file.exec = childText(element, "exec");
    return file;
}

ScriptPackage LiveUpdateScript::parsePackage(const tinyxml2::XMLElement* element)
{
    // The size is the leading number of its text: "1024 KB" gives 1024, no number gives 0, and
    // anything above INT_MAX becomes INT_MAX.
    ScriptPackage package;
    package.name = childText(element, "name");
    package.sha1 = childText(element, "hash");
    package.host = childText(element, "host");
    package.source = childText(element, "source");
    package.platform = childText(element, "platform");
    package.size = leadingInt(childText(element, "size"));
    return package;
}

ScriptRelease LiveUpdateScript::parseRelease(const tinyxml2::XMLElement* element)
{
    ScriptRelease release;
    release.version = childText(element, "version");
    release.date = childText(element, "date");
    return release;
}
