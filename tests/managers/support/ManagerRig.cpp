#include "ManagerRig.h"

#include "foundation/ConfigScript.h"
#include "foundation/fileutils/FileUtils.h"
#include "foundation/settings/SystemService.h"
#include "server/api/AuthenticationService.h"
#include "server/errorlog/ErrorLogRepository.h"
#include "testsupport/TestFiles.h"

#include <QTest>

namespace managertest {

HPlatformInterface::Services serverServices()
{
    HPlatformInterface::Services services;
    services.configScript = [] { return std::make_unique<ConfigScript>(); };
    services.authentication = [](HPlatformInterface* facade) {
        return std::make_unique<AuthenticationService>(facade);
    };
    services.system = [](HPlatformInterface* facade) { return std::make_unique<SystemService>(facade); };
    const std::string errorLog = testsupport::makeTempDir("errorlog") + "/errorlog.txt";
    services.errorLog = [errorLog] { return std::make_unique<ErrorLogRepository>(errorLog); };
    return services;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

std::string settingsFile(const std::string& name)
{
    const std::string path = FileUtils::appDataPath() + "/" + name;
    return testsupport::fileExists(path) ? testsupport::readFile(path) : std::string();
}

} // namespace managertest
