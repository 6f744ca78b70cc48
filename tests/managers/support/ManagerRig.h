#pragma once
// What the managers' tests share: a real facade with the services a test
// names, the scene controller on it, and waiting for what a test checks
// while the GUI thread's events are delivered.
#include "platform/HPlatformInterface.h"
#include "testsupport/Storage.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class LiveUpdateManager;
class LoginManager;
class SceneController;
class UpdateManager;
class UpdateSceneController;
class VehicleManager;

namespace managertest {

// Member accounts of the sample server data.
struct Account {
    const char* id;
    const char* password;
    int brand;
};
inline constexpr Account kDriver{"lm.driver", "sample-pass-lm", 0};      // Aster (registered), Corvo
inline constexpr Account kNewOwner{"lm.newowner", "sample-pass-new", 0}; // Corvo, not registered
inline constexpr Account kPravenu{"pv.driver", "sample-pass-pv", 2};     // Tarn, service not available

// The vehicle manager's event once a login is complete.
inline constexpr int kLoginComplete = 100;

// The settings, the server API, the download service (for the vehicles'
// descriptions) and the error log (its file in the sandbox).
HPlatformInterface::Services serverServices();

// Every real service but the self-update check, the error log in the
// sandbox, the storage service on testsupport::storageOptions().
HPlatformInterface::Services updateServices();

// `make` (a service factory of the facade's services), the service it
// makes also kept in `at`, for a test that waits on that service.
template <class Service, class Make>
auto keptIn(std::atomic<Service*>& at, Make make)
{
    return [&at, make](HPlatformInterface* facade) {
        auto service = make(facade);
        at = service.get();
        return service;
    };
}

// The program's objects on a facade with `services`, wired as the program
// wires them (the scene side's download hooks included). The destructor
// stops the services first, then lets the queued events go, then takes the
// managers and controllers down in the reverse order of their creation.
struct Program {
    explicit Program(const HPlatformInterface::Services& services);
    ~Program();

    std::unique_ptr<HPlatformInterface> facade;
    std::unique_ptr<SceneController> scene;
    std::unique_ptr<UpdateSceneController> updateScene;
    std::unique_ptr<LoginManager> login;
    std::unique_ptr<LiveUpdateManager> liveUpdate;
    std::unique_ptr<VehicleManager> vehicles;
    std::unique_ptr<UpdateManager> update;
};

// Not the first start, and the search-version notice of the first brand
// switched off: the pages a test reaches come without the start's notices.
void skipStartNotices(HPlatformInterface& facade);

// A fresh download folder, on the scene and in the settings; returns it.
std::string useStorageFolder(Program& program);

// Runs the event loop until `done` holds, for up to `timeoutMs`.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 20000);

// The text of a settings file of the sandbox ("qeb.ini", "qeb_KR.ini").
std::string settingsFile(const std::string& name);

// Logs in as a member of `brand` the way the login page does and waits for
// the answer; false when no login type was announced.
bool logIn(SceneController& scene, int brand, const char* id, const char* password);

} // namespace managertest
