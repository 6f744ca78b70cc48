// Runs the Qt Quick Tests of the pages and popups against the program's
// real scene objects and resources, offscreen, in a private HOME. Besides
// the controls' probe (log lines, opened web pages) the tests see every
// scene event a page sends, and the vehicle pages get their vehicles.
#include "SceneEventRecorder.h"
#include "VehicleFixture.h"
#include "testsupport/QuickPagesSetup.h"

#include "foundation/Deployment.h"
#include "testsupport/LocalServer.h"

#include <QQmlContext>
#include <QtQuickTest>

#include <map>
#include <memory>

namespace {

// The local update server for the tests that need a server's answer (the
// service region of the user's network), "localServer" to QML: started on
// request, the deployment pointed at it meanwhile.
class LocalServerHost : public QObject {
    Q_OBJECT
public:
    // Starts the server (once) and points the deployment at it; false when
    // it does not start.
    Q_INVOKABLE bool start()
    {
        if (mServer)
            return true;
        for (const char* key : kKeys)
            mSaved[key] = deployment::value(key);
        std::string error;
        mServer = testsupport::startLocalServer(mSetup, error, "qml-scene-server");
        if (!mServer) {
            qWarning("the local update server did not start: %s", error.c_str());
            return false;
        }
        testsupport::pointDeploymentAt(*mServer, mSetup);
        return true;
    }
    // Ends it and gives the deployment its values of before.
    Q_INVOKABLE void stop()
    {
        if (!mServer)
            return;
        mServer.reset();
        for (const auto& saved : mSaved)
            deployment::setValue(saved.first, saved.second);
    }
    ~LocalServerHost() override { stop(); }

private:
    static constexpr const char* kKeys[] = {"CaFile",     "ServerOrigin", "ServerOriginEU", "AesType2Key",
                                            "AesType2Iv", "AesType4Key",  "AesType4Iv"};
    updateserver::LocalServerSetup mSetup;
    std::unique_ptr<updateserver::LocalUpdateServer> mServer;
    std::map<std::string, std::string> mSaved;
};

class Setup : public QuickPagesSetup {
protected:
    void prepare() override
    {
        // A web host of the deployment, so that the pages' links have an
        // address to hand to the (recording) browser.
        deployment::setValue("ZolOwnerPortalHost", "owners.zo.invalid");
    }

    void addContextProperties(QQmlContext* context) override
    {
        if (!mEvents)
            mEvents = std::make_unique<SceneEventRecorder>();
        context->setContextProperty(QStringLiteral("sceneEvents"), mEvents.get());
        context->setContextProperty(QStringLiteral("vehicleFixture"), &mVehicles);
        context->setContextProperty(QStringLiteral("localServer"), &mServer);
    }
    void finish() override { mServer.stop(); }

private:
    LocalServerHost mServer;
    std::unique_ptr<SceneEventRecorder> mEvents;
    VehicleFixture mVehicles;
};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(pages, Setup)

#include "ScenePagesQuickTest.moc"
