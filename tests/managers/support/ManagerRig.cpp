/*
 * Builds the sets of service factories the manager tests run on, and assembles and dismantles the
 * facade, scene controllers and managers around them. A test picks a set, hands it to Program,
 * then writes settings through the facade and drives the scene with state events. Results come
 * back as Qt signals, so waiting goes through waitFor, which keeps the event loop turning.
 */
#include "ManagerRig.h"

#include "foundation/ConfigScript.h"
#include "managers/LiveUpdateManager.h"
#include "managers/LoginManager.h"
#include "managers/UpdateManager.h"
#include "managers/VehicleManager.h"
#include "events/PlatformFilter.h"
#include "scene/DownloadSceneHooks.h"
#include "scene/LoginConstants.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "foundation/fileutils/FileUtils.h"
#include "foundation/settings/IniKey.h"
#include "foundation/settings/SystemService.h"
#include "server/api/AuthenticationService.h"
#include "server/errorlog/ErrorLogRepository.h"
#include "testsupport/TestFiles.h"

#include <QSignalSpy>
#include <QTest>

namespace managertest {

HPlatformInterface::Services serverServices()
{
    // Starts from an empty set, unlike updateServices, so a service not assigned below gets no
    // factory.
    HPlatformInterface::Services services;
    services.configScript = [] { return std::make_unique<ConfigScript>(); };
    services.authentication = [](HPlatformInterface* facade) {
        return std::make_unique<AuthenticationService>(facade);
    };
    services.system = [](HPlatformInterface* facade) { return std::make_unique<SystemService>(facade); };
    // The vehicle flow fetches the selected vehicle's description before an update.
    services.download = HPlatformInterface::Services::real().download;
    const std::string errorLog = testsupport::makeTempDir("errorlog") + "/errorlog.txt";
    // The path is captured by value: the folder is made once per call, and each facade built from
    // this set logs to the same file.
    services.errorLog = [errorLog] { return std::make_unique<ErrorLogRepository>(errorLog); };
    return services;
}

HPlatformInterface::Services updateServices()
{
    HPlatformInterface::Services services = HPlatformInterface::Services::real();
    const std::string errorLog = testsupport::makeTempDir("errorlog") + "/errorlog.txt";
    services.errorLog = [errorLog] { return std::make_unique<ErrorLogRepository>(errorLog); };
    services.liveUpdate = nullptr;
    // The storage options are read when the factory runs, not here. UpdatePipeline::start replaces
    // this factory to substitute its own mkfs program.
    services.storage = [](HPlatformInterface* facade) {
        return std::make_unique<StorageService>(facade, testsupport::storageOptions());
    };
    return services;
}

Program::Program(const HPlatformInterface::Services& services)
    : facade(std::make_unique<HPlatformInterface>(services))
{
    facade->initSystem();
    scene = std::make_unique<SceneController>(facade.get());
    updateScene = std::make_unique<UpdateSceneController>(facade.get(), scene.get());
    // The hooks are made from the raw scene pointer, so the scene has to exist first and outlive
    // the services that may call them.
    facade->setDownloadSceneHooks(downloadSceneHooksOf(scene.get()));
    login = std::make_unique<LoginManager>(facade.get(), scene.get());
    liveUpdate = std::make_unique<LiveUpdateManager>(facade.get());
    vehicles = std::make_unique<VehicleManager>(facade.get(), scene.get(), updateScene.get(), liveUpdate.get());
    update = std::make_unique<UpdateManager>(facade.get(), scene.get(), updateScene.get());
}

Program::~Program()
{
    facade->release();
    facade->shutdown(std::chrono::milliseconds(2000));
    // The condition never holds, so the event loop runs for the full 50 ms and queued events
    // arrive while their receivers still exist.
    waitFor([] { return false; }, 50);
    update.reset();
    vehicles.reset();
    liveUpdate.reset();
    login.reset();
    updateScene.reset();
    scene.reset();
    facade.reset();
}

// The fixtures delete the settings files before building a Program, so these values must be
// written again after each start.
void skipStartNotices(HPlatformInterface& facade)
{
    facade.setQebINI(toInt(eKeyOfINI::FirstRunning), "1", IniSection::COMMON);
    facade.setQebINI(toInt(eKeyOfINI::NotificationSearchVersionRetryShowLustrem), "checked", IniSection::COMMON);
}

std::string useStorageFolder(Program& program)
{
    const std::string folder = testsupport::makeTempDir("storage");
    program.scene->setStorageFolder(QString::fromStdString(folder));
    program.facade->setQebINI(toInt(eKeyOfINI::StorageFolder), folder, IniSection::COMMON);
    return folder;
}

bool logIn(SceneController& scene, int brand, const char* id, const char* password)
{
    scene.setBrandType(brand);
    scene.setUserID(id);
    scene.setUserPW(password);
    // The spy is connected before the login event; an answer announced during that call would
    // otherwise be missed.
    QSignalSpy loginType(&scene, &SceneController::loginTypeChanged);
    scene.onSceneState(LOGINM, LoginConstants::MemberLogin);
    // Only the first announcement is awaited, and one that leaves the type at Idle also counts as
    // failure.
    return waitFor([&loginType] { return loginType.count() > 0; })
        && scene.getLoginType() != LoginConstants::Idle;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

std::string settingsFile(const std::string& name)
{
    const std::string path = FileUtils::appDataPath() + "/" + name;
    // A file that does not exist reads as an empty string, the same as an empty file.
    return testsupport::fileExists(path) ? testsupport::readFile(path) : std::string();
}

} // namespace managertest
