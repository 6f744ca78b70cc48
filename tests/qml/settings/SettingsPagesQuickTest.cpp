// Runs the Qt Quick Tests of the settings pages against the program's real
// main window, scene objects and resources, offscreen, in a private HOME,
// with the local update server (TLS verified against a test CA) answering
// the service-region check: it places the user in Korea, where Korea,
// Europe, Russia and Turkey are served and the United States is not.
#include "TestFolders.h"
#include "qml/scene/SceneEventRecorder.h"
#include "testsupport/LocalServer.h"
#include "testsupport/QuickPagesSetup.h"

#include "foundation/Deployment.h"

#include <QQmlContext>
#include <QtQuickTest>

#include <cstdio>
#include <memory>

namespace {

class Setup : public QuickPagesSetup {
protected:
    void prepare() override
    {
        mFolders = std::make_unique<TestFolders>(sandboxPath() + "/folders");
        startServer();
    }

    void addContextProperties(QQmlContext* context) override
    {
        if (!mEvents)
            mEvents = std::make_unique<SceneEventRecorder>();
        context->setContextProperty(QStringLiteral("sceneEvents"), mEvents.get());
        context->setContextProperty(QStringLiteral("testFolders"), mFolders.get());
    }

    void finish() override
    {
        if (mServer)
            mServer->stop();
    }

private:
    void startServer()
    {
        std::string error;
        updateserver::LocalServerSetup setup;
        mServer = testsupport::startLocalServer(setup, error);
        if (!mServer) {
            std::fprintf(stderr, "the local update server did not start: %s\n", error.c_str());
            return;
        }
        testsupport::pointDeploymentAt(*mServer, setup);
        deployment::setValues({{"LustremUpdatePortalHost", "www.lustrem.invalid"},
                               {"ZolUpdatePortalHost", "www.zol.invalid"},
                               {"PravenuUpdatePortalHost", "www.pravenu.invalid"}});
    }

    std::unique_ptr<SceneEventRecorder> mEvents;
    std::unique_ptr<TestFolders> mFolders;
    std::unique_ptr<updateserver::LocalUpdateServer> mServer;
};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(settings_pages, Setup)
