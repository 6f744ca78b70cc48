#pragma once
// What the managers' tests share: a real facade with the services a test
// names, the scene controller on it, and waiting for what a test checks
// while the GUI thread's events are delivered.
#include "platform/HPlatformInterface.h"

#include <functional>
#include <memory>
#include <string>

class SceneController;

namespace managertest {

// The settings, the server API and the error log (its file in the sandbox).
HPlatformInterface::Services serverServices();

// Runs the event loop until `done` holds, for up to `timeoutMs`.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 20000);

// The text of a settings file of the sandbox ("qeb.ini", "qeb_KR.ini").
std::string settingsFile(const std::string& name);

} // namespace managertest
