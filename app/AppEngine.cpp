#include "app/AppEngine.h"

#include "foundation/ApplicationContext.h"
#include "foundation/ConfigScript.h"
#include "foundation/Log.h"
#include "foundation/QmlLogger.h"
#include "foundation/fileutils/FileUtils.h"
#include "foundation/settings/IniKey.h"
#include "managers/SettingManager.h"
#include "os/SystemInfo.h"
#include "platform/HPlatformInterface.h"
#include "scene/Bridge.h"
#include "scene/DefLanguages.h"
#include "scene/DownloadSceneHooks.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QNetworkInterface>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSysInfo>
#include <QWindow>

// The program's resources live in the static libraries; they must be
// registered by name before first use.
static void initResources()
{
    Q_INIT_RESOURCE(qml);
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(translations);
}

namespace {

// A stored switch: an integer, non-numeric text counting as 0.
int storedInt(const std::string& text)
{
    bool ok = false;
    const int value = QString::fromStdString(text).trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

AppEngine* AppEngine::getInstance()
{
    static AppEngine* instance = new AppEngine();
    return instance;
}

AppEngine::AppEngine()
    : mSceneController(nullptr)
    , mUpdateSceneController(nullptr)
    , mDefLanguages(DefLanguages::getInstance())
    , mQmlLogger(QmlLogger::getInstance())
{
    mSceneController = SceneController::getInstance();
    mSceneController->initialize();
    mUpdateSceneController = UpdateSceneController::getInstance();
}

void AppEngine::readConfiguration()
{
    const char* tag = "AppEngine::initialize";
    const QString path = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../configInfo.xml");
    HPlatformInterface* platform = HPlatformInterface::getInstance();
    if (FileUtils::exists(path.toUtf8().constData())) {
        if (platform->parseInfoXml(path.toStdString())) {
            const ConfigScript* config = platform->getConfigScript();
            setDebugLogEnable(config && config->getDebugLogEnable() == "true");
            ApplicationContext::getInstance().setUseProxy(config && config->getUseProxy());
        } else {
            logPrint(LOG_ERROR, tag, "[ConfigInfo] parseConfigInfoXml fail: %s", qUtf8Printable(path));
        }
    } else {
        logPrint(LOG_INFO, tag, "[ConfigInfo] %s not exist", qUtf8Printable(path));
    }

    const ConfigScript* config = platform->getConfigScript();
    logPrint(LOG_INFO, tag, "[ConfigInfo] LiveUpdatingUrl: \"%s\"",
             config ? config->getLiveUpdatingUrl().c_str() : "");
    logPrint(LOG_INFO, tag, "[ConfigInfo] SoftwareVersion: \"%s\"",
             config ? config->getSoftwareVersion().c_str() : "");
    logPrint(LOG_INFO, tag, "[ConfigInfo] DebugLogEnable: \"%s\"",
             config ? config->getDebugLogEnable().c_str() : "");
}

void AppEngine::initialize(QGuiApplication* application)
{
    const char* tag = "AppEngine::initialize";
    if (mApplication) {
        logPrint(LOG_WARN, tag, "already initialized");
        return;
    }
    initResources();
    readConfiguration();
    // The facade exists now: its download service reaches the scene side
    // through these.
    HPlatformInterface::getInstance()->setDownloadSceneHooks(downloadSceneHooksOf(mSceneController));

    mApplication = application;
    mEngine = new QQmlEngine(this);
    connect(mEngine, &QQmlEngine::quit, application, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    connect(mEngine, &QQmlEngine::exit, application, [](int code) { QCoreApplication::exit(code); },
            Qt::QueuedConnection);
    mComponent = new QQmlComponent(mEngine, this);

    connect(mSceneController, &SceneController::languageChanged, this, &AppEngine::changeLanguage);

    BridgeObjects bridge;
    bridge.platform = HPlatformInterface::getInstance();
    bridge.scene = mSceneController;
    bridge.update = mUpdateSceneController;
    bridge.texts = mDefLanguages;
    installBridge(mEngine, bridge);

    const QString version = QCoreApplication::applicationVersion();
    logPrint(LOG_INFO, tag, "Version => %s", qUtf8Printable(version));
    mSceneController->setAppVersion(version);

    mTranslator = new QTranslator(this);
    logPrint(LOG_INFO, "AppEngine::loadUserProfileInfo", " ");
    makeUserProfileConfig();

    logPrint(LOG_INFO, "SceneController::setQeBGlobalOn", "Start");
    mSceneController->setQeBGlobalOn(true);

    loadUserProfileConfig();
    initFont();

    // Mirroring of the pages follows nLayoutMirroringEnabled; the
    // application direction turns only for the bare language "ar".
    if (mSceneController->getCurrentLanguage() == QLatin1String("ar")) {
        logPrint(LOG_INFO, tag, "Right to Left");
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    } else {
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    changeLanguage(mSceneController->getCurrentLanguage());
}

QObject* AppEngine::createSceneMain(const QString& url)
{
    logPrint(LOG_INFO, "AppEngine::createSceneMain", "create Scene Main: %s", qUtf8Printable(url));
    if (!mComponent)
        return nullptr;
    mComponent->loadUrl(QUrl(url));
    if (!mComponent->isReady()) {
        qWarning("%s", qUtf8Printable(mComponent->errorString()));
        return nullptr;
    }
    QObject* root = mComponent->create();
    if (!root) {
        qWarning("%s", qUtf8Printable(mComponent->errorString()));
        return nullptr;
    }
    root->setParent(mEngine);
    if (auto* window = qobject_cast<QWindow*>(root)) {
        // Briefly on top, then requested active: brings it to the front.
        window->setFlag(Qt::WindowStaysOnTopHint, true);
        window->setFlag(Qt::WindowStaysOnTopHint, false);
        window->requestActivate();
    }
    return root;
}

int AppEngine::exec()
{
    if (!mApplication)
        return 0;
    return QCoreApplication::exec();
}

void AppEngine::changeLanguage(QString langValue)
{
    logPrint(LOG_INFO, "AppEngine::changeLanguage", "=> %s ", qUtf8Printable(langValue));
    if (setLanguageMode(langValue))
        logPrint(LOG_INFO, "AppEngine::changeLanguage", "languageChanged Succsee");
}

void AppEngine::setHideWindow()
{
    logPrint(LOG_INFO, "AppEngine::setHideWindow", " ");
}

bool AppEngine::setLanguageMode(const QString& lang)
{
    const char* tag = "AppEngine::setLanguageMode";
    const QString path = QStringLiteral(":/translations/navi_") + lang + QStringLiteral(".qm");
    logPrint(LOG_INFO, tag, "Start resourcePath => %s ", qUtf8Printable(path));
    if (!mTranslator)
        return true;

    QCoreApplication::removeTranslator(mTranslator);
    logPrint(LOG_INFO, tag, "removeTranslator succeess => %s ", qUtf8Printable(path));
    const bool exists = QFile::exists(path);
    logPrint(LOG_INFO, tag, "%s", exists ? "exists" : "Not exists");
    // A missing file leaves the translator empty: the source texts show.
    if (!mTranslator->load(path))
        mTranslator->load(QString());
    QCoreApplication::installTranslator(mTranslator);
    if (mEngine)
        mEngine->retranslate();

    mSceneController->setCurrentLanguage(lang);
    logPrint(LOG_INFO, tag, "m_Translator.load Succsee => [ %s ]", qUtf8Printable(lang));
    initFont();
    emit mDefLanguages->languageChanged();
    return true;
}

void AppEngine::initFont()
{
    mSceneController->applyBrandFonts();
}

void AppEngine::loadUserProfileConfig()
{
    const char* tag = "AppEngine::loadUserProfileConfig";
    HPlatformInterface* platform = HPlatformInterface::getInstance();
    logPrint(LOG_INFO, tag, " ");

    std::string storage;
    platform->getQebINI(toInt(eKeyOfINI::StorageFolder), storage, IniSection::COMMON);
    if (!storage.empty())
        FileUtils::mkpath(storage.c_str());
    logPrint(LOG_INFO, tag, " Storage [ %s ]", storage.c_str());
    mSceneController->setStorageFolder(QString::fromStdString(storage));

    std::string region;
    platform->getQebINI(toInt(eKeyOfINI::Region), region, IniSection::COMMON);
    logPrint(LOG_INFO, tag, " Region [ %s ] ", region.c_str());
    const int regionId = SettingManager::sendRegionToInt(region);
    mSceneController->setRegionType(regionId);
    mSceneController->setLocationName(regionId);

    std::string brandText;
    platform->getQebINI(toInt(eKeyOfINI::Brand), brandText, IniSection::COMMON);
    const int brand = SettingManager::sendBrendToInt(brandText);
    logPrint(LOG_INFO, tag, " Brand [ %d ]", brand);
    mSceneController->setSettingBrandType(brand);
    mSceneController->setBrandType(brand);

    std::string language;
    platform->getQebINI(toInt(eKeyOfINI::CurrentLanguage), language, IniSection::COMMON);
    logPrint(LOG_INFO, tag, " CurrentLanguage [ %s ]", language.c_str());
    const QString current = language.empty() ? QStringLiteral("ko_KR") : QString::fromStdString(language);
    mSceneController->setCurrentLanguage(current);
    mSceneController->setLayoutMirroringEnabled(current == QLatin1String("ar_ME"));

    SceneController* scene = mSceneController;
    const auto regionSwitch = [platform, scene, tag](eKeyOfINI key, const char* format,
                                                     void (SceneController::*setter)(bool)) {
        std::string text;
        platform->getQebINIRegion(toInt(key), text, IniSection::COMMON);
        const int value = storedInt(text);
        logPrint(LOG_INFO, tag, format, value);
        (scene->*setter)(value != 0);
    };
    regionSwitch(eKeyOfINI::AutoLogin, " AutoLogin [ %d ]", &SceneController::setAutoLogin);
    regionSwitch(eKeyOfINI::TermsAgreeCheck, " TermsAgreeCheck [ %d ]", &SceneController::setTermsAgreeCheck);
    regionSwitch(eKeyOfINI::ConsignmentAgreeCheck, " ConsignmentAgreeCheck [ %d ]",
                 &SceneController::setConsignmentAgreeCheck);
    regionSwitch(eKeyOfINI::NaviSoftwareLicenseCheck, " NaviSoftwareLicenseCheck [ %d ]",
                 &SceneController::setNaviSoftwareLicenseCheck);

    mSceneController->sendSettingDocReadeRequest();
}

void AppEngine::makeUserProfileConfig()
{
    const char* tag = "AppEngine::makeUserProfileConfig";
    logPrint(LOG_INFO, tag, "Hardware information: ");
    logPrint(LOG_INFO, tag, "buildCpuArchitecture: %s", qUtf8Printable(QSysInfo::buildCpuArchitecture()));
    logPrint(LOG_INFO, tag, "currentCpuArchitecture: %s", qUtf8Printable(QSysInfo::currentCpuArchitecture()));
    logPrint(LOG_INFO, tag, "buildAbi: %s", qUtf8Printable(QSysInfo::buildAbi()));
    logPrint(LOG_INFO, tag, "kernelType: %s", qUtf8Printable(QSysInfo::kernelType()));
    logPrint(LOG_INFO, tag, "kernelVersion: %s", qUtf8Printable(QSysInfo::kernelVersion()));
    logPrint(LOG_INFO, tag, "productType: %s", qUtf8Printable(QSysInfo::productType()));
    logPrint(LOG_INFO, tag, "productVersion: %s", qUtf8Printable(QSysInfo::productVersion()));
    logPrint(LOG_INFO, tag, "prettyProductName: %s", qUtf8Printable(QSysInfo::prettyProductName()));
    logPrint(LOG_INFO, tag, "machineHostName: %s", qUtf8Printable(QSysInfo::machineHostName()));

    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QString ip = entry.ip().toString();
            if (!ip.contains('.'))
                continue;
            logPrint(LOG_INFO, tag, "Network Interface: %s", qUtf8Printable(interface.humanReadableName()));
            logPrint(LOG_INFO, tag, "IP: %s", qUtf8Printable(ip));
            logPrint(LOG_INFO, tag, "MAC: %s", qUtf8Printable(interface.hardwareAddress()));
        }
    }

    const auto orZero = [](const std::string& value) { return value.empty() ? "0" : value.c_str(); };
    const os::FirmwareInfo firmware = os::readFirmwareInfo();
    logPrint(LOG_INFO, tag, "Base Manufacturer: %s", orZero(firmware.boardVendor));
    logPrint(LOG_INFO, tag, "Base Product: %s", orZero(firmware.boardName));
    logPrint(LOG_INFO, tag, "BIOS Vendor: %s", orZero(firmware.biosVendor));
    logPrint(LOG_INFO, tag, "BIOS Release Date: %s", orZero(firmware.biosDate));
    logPrint(LOG_INFO, tag, "System Manufacturer: %s", orZero(firmware.systemVendor));
    logPrint(LOG_INFO, tag, "Product Name: %s", orZero(firmware.productName));
    logPrint(LOG_INFO, tag, "System SKU: %s", orZero(firmware.productSku));

    logPrint(LOG_INFO, tag, "Number of processors: %u\n", os::processorCount());
    os::KernelInfo kernel;
    if (os::readKernelInfo(kernel) == 0)
        logPrint(LOG_INFO, tag, "Processor type: %s", kernel.machine.c_str());
}
