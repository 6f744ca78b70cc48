// What the program settles for the web engine before its application
// object: which scene graph the environment asks for, the Chromium switches
// it adds to the user's, and, under the software scene graph, the platform
// started without OpenGL and its switches gone from the environment that
// the programs it starts inherit (a user's own switch left as it was).
#include "app/WebEngineSetup.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QGuiApplication>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    return new QGuiApplication(argc, argv);
}

namespace {

// Sets (or, for nullptr, unsets) a variable for one test; puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : mName(name), mWasSet(qEnvironmentVariableIsSet(name))
    {
        mOld = qgetenv(name);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (mWasSet)
            qputenv(mName, mOld);
        else
            qunsetenv(mName);
    }

private:
    const char* mName;
    bool mWasSet;
    QByteArray mOld;
};

} // namespace

TEST(WebEngineSetup, SoftwareSceneGraphAsQtReadsTheEnvironment)
{
    struct Case {
        const char* device;   // QMLSCENE_DEVICE
        const char* backend;  // QT_QUICK_BACKEND
        bool software;
    };
    const Case cases[] = {
        {nullptr, nullptr, false},
        {nullptr, "software", true},
        {nullptr, "softwarecontext", true},
        {nullptr, "opengl", false},
        {nullptr, "", false},
        {"software", nullptr, true},
        // The older variable wins where both are set.
        {"opengl", "software", false},
        {"softwarecontext", "opengl", true},
    };
    for (const Case& c : cases) {
        ScopedEnv device("QMLSCENE_DEVICE", c.device);
        ScopedEnv backend("QT_QUICK_BACKEND", c.backend);
        EXPECT_EQ(c.software, softwareSceneGraph())
            << (c.device ? c.device : "(unset)") << " / " << (c.backend ? c.backend : "(unset)");
    }
}

TEST(WebEngineSetup, AddsItsSwitchesToTheUsersOnce)
{
    struct Case {
        std::string given;
        std::string expected;
    };
    const Case cases[] = {
        {"", "--renderer-process-limit=1"},
        {"   ", "--renderer-process-limit=1"},
        {"--disable-gpu", "--disable-gpu --renderer-process-limit=1"},
        {" --disable-gpu  --lang=ko ", "--disable-gpu --lang=ko --renderer-process-limit=1"},
        // The user's own limit stands, with or without a value.
        {"--renderer-process-limit=4", "--renderer-process-limit=4"},
        {"--renderer-process-limit", "--renderer-process-limit"},
        // A switch that only begins the same is another switch.
        {"--renderer-process-limits=2", "--renderer-process-limits=2 --renderer-process-limit=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, webEngineSwitches(c.given)) << "given: '" << c.given << "'";
    // Run again over its own result, nothing is added.
    EXPECT_EQ("--renderer-process-limit=1", webEngineSwitches(webEngineSwitches("")));
}

TEST(WebEngineSetup, SoftwareSceneGraphStartsThePlatformWithoutOpenGlAndTakesTheSwitchBack)
{
    ScopedEnv device("QMLSCENE_DEVICE", nullptr);
    ScopedEnv backend("QT_QUICK_BACKEND", "software");
    ScopedEnv flags("QTWEBENGINE_CHROMIUM_FLAGS", "--lang=ko");
    ScopedEnv xcb("QT_XCB_GL_INTEGRATION", nullptr);
    // The user's own choice for the offscreen platform stays.
    ScopedEnv offscreen("QT_QPA_OFFSCREEN_NO_GLX", "");

    prepareWebEngine();
    EXPECT_EQ("none", qEnvironmentVariable("QT_XCB_GL_INTEGRATION"));
    EXPECT_TRUE(qEnvironmentVariableIsSet("QT_QPA_OFFSCREEN_NO_GLX"));
    EXPECT_TRUE(qEnvironmentVariable("QT_QPA_OFFSCREEN_NO_GLX").isEmpty());
    EXPECT_EQ("--lang=ko --renderer-process-limit=1", qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS"));

    webEngineApplicationCreated();
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"));
    EXPECT_TRUE(qEnvironmentVariableIsSet("QT_QPA_OFFSCREEN_NO_GLX"));
    // The web engine reads its switches only when its first view comes.
    EXPECT_EQ("--lang=ko --renderer-process-limit=1", qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS"));
}

TEST(WebEngineSetup, OpenGlSceneGraphLeavesThePlatformAsItIs)
{
    ScopedEnv device("QMLSCENE_DEVICE", nullptr);
    ScopedEnv backend("QT_QUICK_BACKEND", nullptr);
    ScopedEnv flags("QTWEBENGINE_CHROMIUM_FLAGS", nullptr);
    ScopedEnv xcb("QT_XCB_GL_INTEGRATION", nullptr);
    ScopedEnv offscreen("QT_QPA_OFFSCREEN_NO_GLX", nullptr);

    prepareWebEngine();
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_OFFSCREEN_NO_GLX"));
    EXPECT_EQ("--renderer-process-limit=1", qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS"));
    webEngineApplicationCreated();
}
