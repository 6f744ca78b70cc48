// The installation's "configInfo.xml". A file that is not well-formed XML
// changes no value; one that is gives the same values however often it is
// read.
#include "fuzz/FuzzTarget.h"

#include <string>

#include "foundation/ConfigScript.h"

namespace {

// A copy of the four settings under test, detached from the ConfigScript so that a later parse
// cannot alter it.
struct Values {
    std::string url, version, debug;
    bool proxy = false;
    bool operator==(const Values& o) const
    {
        return url == o.url && version == o.version && debug == o.debug && proxy == o.proxy;
    }
};

Values valuesOf(const ConfigScript& c)
{
    return {c.getLiveUpdatingUrl(), c.getSoftwareVersion(), c.getDebugLogEnable(), c.getUseProxy()};
}

} // namespace

ORVANDO_FUZZ_TARGET(config_script)
{
    const std::string dir = fuzz::freshDir("config");
    const std::string known = dir + "/known.xml";
    const std::string text = "<ConfigInfo><LiveUpdatingUrl>https://updates.test/</LiveUpdatingUrl>"
                             "<SoftwareVersion>1.2.3</SoftwareVersion><Debugging><DebugLogEnable>false"
                             "</DebugLogEnable><UseProxy>false</UseProxy></Debugging></ConfigInfo>";
    // Reading a known file first gives the object recognisable values, so a refused input that
    // overwrote or cleared some of them would differ from `before`.
    fuzz::writeFile(known, text.data(), text.size());
    const std::string path = dir + "/configInfo.xml";
    fuzz::writeFile(path, data, size);

    ConfigScript config;
    fuzz::require(config.parseInfoXml(known), "the known configuration reads");
    const Values before = valuesOf(config);
    // Refusal is a normal outcome for arbitrary bytes; only a changed value counts as a failure.
    if (!config.parseInfoXml(path)) {
        fuzz::require(valuesOf(config) == before, "a refused configuration changes no value");
        return 0;
    }
    const Values once = valuesOf(config);
    // The second read goes into the same object, on top of the first read's values, so text that
    // was appended instead of replaced would show in the comparison.
    fuzz::require(config.parseInfoXml(path), "an accepted configuration reads again");
    fuzz::require(valuesOf(config) == once, "a configuration read twice gives the same values");
    return 0;
}
