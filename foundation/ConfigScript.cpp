/*
 * Loads the installation's settings from XML and hands them out to the rest of the program.
 * parseInfoXml reads the whole document first, then copies the address, version and switches into
 * members under mMutex and passes the deployment children on to the deployment store. The getters
 * lock the same mutex and return copies, so they can be called while another thread parses.
 */
#include "foundation/ConfigScript.h"

#include "foundation/Deployment.h"
#include "foundation/Log.h"
#include "foundation/XmlUtils.h"

#include <tinyxml2.h>

#include <map>
#include <memory>

namespace {

// The text of `name` inside `name` directly under the root, when the outer
// element exists.
bool nestedText(const tinyxml2::XMLElement* root, const char* name, std::string& out)
{
    const tinyxml2::XMLElement* outer = root->FirstChildElement(name);
    // Leaves `out` untouched, which is how an absent element keeps the value of an earlier parse.
    if (!outer)
        return false;
    out = getXmlElementText(outer->FirstChildElement(name));
    return true;
}

} // namespace

ConfigScript::ConfigScript()
{
    LOG_PRINT(LOG_INFO, "configuration reader created");
}

ConfigScript::~ConfigScript()
{
    LOG_PRINT(LOG_INFO, "configuration reader ended");
}

bool ConfigScript::parseInfoXml(const std::string& path)
{
    // The deleter closes the file on the early returns too; it is not called for a null pointer.
    std::unique_ptr<FILE, int (*)(FILE*)> file(xmlFileOpen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        LOG_PRINT(LOG_ERROR, "cannot open %s", path.c_str());
        return false;
    }
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.LoadFile(file.get()) != tinyxml2::XML_SUCCESS) {
        LOG_PRINT(LOG_ERROR, "cannot parse %s: %s", path.c_str(), doc.ErrorStr());
        return false;
    }
    // The document holds its own copy of the text by now, so the file need not stay open while the
    // values are read.
    file.reset();
    LOG_PRINT(LOG_INFO, "Loaded script from: %s", path.c_str());

    const tinyxml2::XMLElement* root = doc.FirstChildElement();
    // A document without any element, such as one holding only a comment, counts as read and
    // changes nothing.
    if (!root)
        return true;

    std::map<std::string, std::string> deploymentValues;
    if (const tinyxml2::XMLElement* deployment = root->FirstChildElement("Deployment")) {
        // When a key occurs twice, the later child wins.
        for (auto* e = deployment->FirstChildElement(); e; e = e->NextSiblingElement())
            deploymentValues[e->Name()] = getXmlElementText(e);
    }

    {
        std::lock_guard<std::mutex> lock(mMutex);
        nestedText(root, "LiveUpdatingUrl", mLiveUpdatingUrl);
        nestedText(root, "SoftwareVersion", mSoftwareVersion);
        if (const tinyxml2::XMLElement* debugging = root->FirstChildElement("Debugging")) {
            mDebugLogEnable = getXmlElementText(debugging->FirstChildElement("DebugLogEnable"));
            mUseProxy = getXmlElementText(debugging->FirstChildElement("UseProxy")) == "true";
        }
    }
    // Values only, never logged: some are keys.
    if (!deploymentValues.empty()) {
        // Called after mMutex is released, so this lock and the deployment store's own are not
        // held together.
        deployment::setValues(deploymentValues);
        LOG_PRINT(LOG_INFO, "deployment values: %zu", deploymentValues.size());
    }
    return true;
}

std::string ConfigScript::getLiveUpdatingUrl() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLiveUpdatingUrl;
}

std::string ConfigScript::getSoftwareVersion() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSoftwareVersion;
}

std::string ConfigScript::getDebugLogEnable() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDebugLogEnable;
}

bool ConfigScript::getUseProxy() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mUseProxy;
}
