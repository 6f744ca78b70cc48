// Runs the Qt Quick Tests of the settings pages against the program's real
// main window, scene objects and resources, offscreen, in a private HOME,
// with the local update server (TLS verified against a test CA) answering
// the service-region check: it places the user in Korea, where Korea,
// Europe, Russia and Turkey are served and the United States is not.
#include "TestFolders.h"
#include "qml/common/ControlProbe.h"
#include "qml/scene/SceneEventRecorder.h"

#include "foundation/Deployment.h"
#include "scene/Bridge.h"
#include "tools/update-server/harness/LocalUpdateServer.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <cstdio>
#include <memory>

static void registerResources()
{
    Q_INIT_RESOURCE(qml);
    Q_INIT_RESOURCE(resources);
}

namespace {

// Keys of the test server's encrypted request fields and upload headers.
const char* const kRequestKey = "0123456789abcdef0123456789abcdef";
const char* const kRequestIv = "fedcba9876543210";
const char* const kUploadKey = "tests-upload-key-32-bytes-long!!";
const char* const kUploadIv = "tests-upload-iv!";

class Setup : public QObject {
    Q_OBJECT
public:
    Setup()
    {
        // The document views bring in the web engine, which wants this set
        // before the application object exists.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        enterSandbox(mSandbox.path());
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

public slots:
    void applicationAvailable()
    {
        registerResources();
        mProbe = std::make_unique<ControlProbe>(mSandbox.path() + "/probe");
        mFolders = std::make_unique<TestFolders>(mSandbox.path() + "/folders");
        startServer();
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        installBridge(engine);
        if (!mEvents)
            mEvents = std::make_unique<SceneEventRecorder>();
        engine->rootContext()->setContextProperty(QStringLiteral("testProbe"), mProbe.get());
        engine->rootContext()->setContextProperty(QStringLiteral("sceneEvents"), mEvents.get());
        engine->rootContext()->setContextProperty(QStringLiteral("testFolders"), mFolders.get());
    }

    void cleanupTestCase()
    {
        mProbe->testsOver();
        if (mServer)
            mServer->stop();
    }

private:
    void startServer()
    {
        std::string error;
        const std::string dir = (mSandbox.path() + "/server").toStdString();
        updateserver::TestCertificates certs;
        if (!updateserver::makeTestCertificates(dir + "/trusted", certs, error)) {
            std::fprintf(stderr, "no test certificates: %s\n", error.c_str());
            return;
        }
        mServer = std::make_unique<updateserver::LocalUpdateServer>();
        updateserver::LocalServerSetup setup;
        setup.certificates = certs;
        setup.requestKey = kRequestKey;
        setup.requestIv = kRequestIv;
        setup.uploadKey = kUploadKey;
        setup.uploadIv = kUploadIv;
        if (!mServer->start(setup, dir + "/work", error)) {
            std::fprintf(stderr, "the local update server did not start: %s\n", error.c_str());
            mServer.reset();
            return;
        }
        deployment::setValues({{"CaFile", certs.caFile},
                               {"ServerOrigin", mServer->origin()},
                               {"ServerOriginEU", mServer->origin()},
                               {"AesType2Key", kRequestKey},
                               {"AesType2Iv", kRequestIv},
                               {"AesType4Key", kUploadKey},
                               {"AesType4Iv", kUploadIv},
                               {"LustremUpdatePortalHost", "www.lustrem.invalid"},
                               {"ZolUpdatePortalHost", "www.zol.invalid"},
                               {"PravenuUpdatePortalHost", "www.pravenu.invalid"}});
    }

    QTemporaryDir mSandbox;
    std::unique_ptr<ControlProbe> mProbe;
    std::unique_ptr<SceneEventRecorder> mEvents;
    std::unique_ptr<TestFolders> mFolders;
    std::unique_ptr<updateserver::LocalUpdateServer> mServer;
};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(settings_pages, Setup)

#include "SettingsPagesQuickTest.moc"
