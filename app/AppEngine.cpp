/*
 * Builds the QML engine and copies stored settings into SceneController. initialize does this
 * once, in a fixed order: resources, configuration file, engine and bridge, translator, stored
 * choices, then the language. createSceneMain loads documents into that engine and exec runs the
 * event loop, so both depend on initialize having run. A later language change arrives through
 * SceneController's languageChanged signal and ends in setLanguageMode, which swaps the
 * translation, refreshes the QML texts and reapplies the fonts.
 */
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
    // Q_INIT_RESOURCE declares an external function, so it has to be used outside any namespace;
    // inside the anonymous namespace below it would not link.
    Q_INIT_RESOURCE(qml);
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(translations);
}

namespace {

// A stored switch: an integer, non-numeric text counting as 0.
int storedInt(const std::string& text)
{
    // " 1 " gives 1, while "", "yes" and a number too large for int fail to convert and give 0.
    bool ok = false;
    const int value = QString::fromStdString(text).trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

AppEngine* AppEngine::getInstance()
{
    // Only the pointer is static, so no destructor runs at exit, when the Qt objects it refers to
    // may already be gone.
    static AppEngine* instance = new AppEngine();
    return instance;
}

AppEngine::AppEngine()
    : mSceneController(nullptr)
    , mUpdateSceneController(nullptr)
    , mDefLanguages(DefLanguages::getInstance())
    , mQmlLogger(QmlLogger::getInstance())
{
    // This runs while getInstance is still setting up its static pointer, so nothing called from
    // here may ask for AppEngine::getInstance again.
    mSceneController = SceneController::getInstance();
    mSceneController->initialize();
    mUpdateSceneController = UpdateSceneController::getInstance();
}

void AppEngine::readConfiguration()
{
    // The file sits one level above the program's folder: a program in /opt/x/bin reads
    // /opt/x/configInfo.xml.
    const QString path = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../configInfo.xml");
    HPlatformInterface* platform = HPlatformInterface::getInstance();
    if (FileUtils::exists(path.toUtf8().constData())) {
        if (platform->parseInfoXml(path.toStdString())) {
            const ConfigScript* config = platform->getConfigScript();
            // Only the exact text "true" turns the debug log on; "TRUE" or "1" turns it off. When
            // the file is missing or does not parse, neither this switch nor the proxy switch is
            // touched.
            setDebugLogEnable(config && config->getDebugLogEnable() == "true");
            ApplicationContext::getInstance().setUseProxy(config && config->getUseProxy());
        } else {
            LOG_PRINT(LOG_ERROR, "[ConfigInfo] parseConfigInfoXml fail: %s", qUtf8Printable(path));
        }
    } else {
        LOG_PRINT(LOG_INFO, "[ConfigInfo] %s not exist", qUtf8Printable(path));
    }

    // Logged whether or not the file was read; a null config shows as empty strings.
    const ConfigScript* config = platform->getConfigScript();
    LOG_PRINT(LOG_INFO, "[ConfigInfo] LiveUpdatingUrl: \"%s\"",
             config ? config->getLiveUpdatingUrl().c_str() : "");
    LOG_PRINT(LOG_INFO, "[ConfigInfo] SoftwareVersion: \"%s\"",
             config ? config->getSoftwareVersion().c_str() : "");
    LOG_PRINT(LOG_INFO, "[ConfigInfo] DebugLogEnable: \"%s\"",
             config ? config->getDebugLogEnable().c_str() : "");
}

void AppEngine::initialize(QGuiApplication* application)
{
    if (mApplication) {
        LOG_PRINT(LOG_WARN, "already initialized");
        return;
    }
    // Resources come first: the translation files loaded further down are found under
    // ":/translations" only once registered.
    initResources();
    readConfiguration();
    // The facade exists now: its download service reaches the scene side
    // through these.
    HPlatformInterface::getInstance()->setDownloadSceneHooks(downloadSceneHooksOf(mSceneController));

    mApplication = application;
    mEngine = new QQmlEngine(this);
    // Queued, so a quit or exit asked for by QML is handled from the event loop, after the calling
    // script has returned. One raised while the first document loads waits for exec instead of
    // being lost.
    connect(mEngine, &QQmlEngine::quit, application, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    connect(mEngine, &QQmlEngine::exit, application, [](int code) { QCoreApplication::exit(code); },
            Qt::QueuedConnection);
    // One component serves every createSceneMain call; each loadUrl replaces the document before
    // it.
    mComponent = new QQmlComponent(mEngine, this);

    // setLanguageMode, which this leads to, calls setCurrentLanguage itself. The chain ends only
    // as long as that setter does not emit languageChanged for an unchanged value.
    connect(mSceneController, &SceneController::languageChanged, this, &AppEngine::changeLanguage);

    BridgeObjects bridge;
    bridge.platform = HPlatformInterface::getInstance();
    bridge.scene = mSceneController;
    bridge.update = mUpdateSceneController;
    bridge.texts = mDefLanguages;
    installBridge(mEngine, bridge);

    const QString version = QCoreApplication::applicationVersion();
    LOG_PRINT(LOG_INFO, "Version => %s", qUtf8Printable(version));
    mSceneController->setAppVersion(version);

    // Must exist before the stored choices are loaded: without a translator setLanguageMode
    // returns early, and a language signal raised during loading would have no effect.
    mTranslator = new QTranslator(this);
    makeUserProfileConfig();

    mSceneController->setQeBGlobalOn(true);

    loadUserProfileConfig();
    initFont();

    // Mirroring of the pages follows nLayoutMirroringEnabled; the
    // application direction turns only for the bare language "ar".
    if (mSceneController->getCurrentLanguage() == QLatin1String("ar")) {
        LOG_PRINT(LOG_INFO, "Right to Left");
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    } else {
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // Called directly so that the translation is installed even if loading the stored language
    // raised no languageChanged signal.
    changeLanguage(mSceneController->getCurrentLanguage());
}

QObject* AppEngine::createSceneMain(const QString& url)
{
    LOG_PRINT(LOG_INFO, "create Scene Main: %s", qUtf8Printable(url));
    if (!mComponent)
        return nullptr;
    mComponent->loadUrl(QUrl(url));
    // A local or resource document is loaded by now. One fetched over the network would still be
    // loading here and so counts as a failure.
    if (!mComponent->isReady()) {
        qWarning("%s", qUtf8Printable(mComponent->errorString()));
        return nullptr;
    }
    QObject* root = mComponent->create();
    if (!root) {
        qWarning("%s", qUtf8Printable(mComponent->errorString()));
        return nullptr;
    }
    // create() hands ownership to the caller; parenting the object to the engine makes it go away
    // with the engine.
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
    LOG_PRINT(LOG_INFO, "=> %s ", qUtf8Printable(langValue));
    if (setLanguageMode(langValue))
        LOG_PRINT(LOG_INFO, "languageChanged Succsee");
}

void AppEngine::setHideWindow()
{
    LOG_PRINT(LOG_INFO, " ");
}

// "ko_KR" leads to ":/translations/navi_ko_KR.qm". The one translator object is reused, so the
// order matters: take it out, replace its contents, install it again, and only then refresh
// whatever shows text.
bool AppEngine::setLanguageMode(const QString& lang)
{
    const QString path = QStringLiteral(":/translations/navi_") + lang + QStringLiteral(".qm");
    LOG_PRINT(LOG_INFO, "Start resourcePath => %s ", qUtf8Printable(path));
    if (!mTranslator)
        return true;

    QCoreApplication::removeTranslator(mTranslator);
    LOG_PRINT(LOG_INFO, "removeTranslator succeess => %s ", qUtf8Printable(path));
    const bool exists = QFile::exists(path);
    LOG_PRINT(LOG_INFO, "%s", exists ? "exists" : "Not exists");
    // A missing file leaves the translator empty: the source texts show.
    if (!mTranslator->load(path))
        mTranslator->load(QString());
    QCoreApplication::installTranslator(mTranslator);
    // Makes QML bindings evaluate their translated strings again. Before installTranslator they
    // would pick up the old state and keep it.
    if (mEngine)
        mEngine->retranslate();

    mSceneController->setCurrentLanguage(lang);
    LOG_PRINT(LOG_INFO, "m_Translator.load Succsee => [ %s ]", qUtf8Printable(lang));
    initFont();
    // Emitted last, so that listeners find the new translation, current language and fonts already
    // in place.
    emit mDefLanguages->languageChanged();
    return true;
}

// Called by initialize after the stored brand has been set, and again by setLanguageMode on each
// language change.
void AppEngine::initFont()
{
    mSceneController->applyBrandFonts();
}

// Each setting takes the same path: read as text from the COMMON section, logged, converted and
// handed to a SceneController setter. initialize calls this after the translator exists and before
// initFont, which needs the brand.
void AppEngine::loadUserProfileConfig()
{
    const char* tag = LOG_TAG_HERE();
    HPlatformInterface* platform = HPlatformInterface::getInstance();
    LOG_PRINT(LOG_INFO, " ");

    std::string storage;
    platform->getQebINI(toInt(eKeyOfINI::StorageFolder), storage, IniSection::COMMON);
    // A folder is made only for a non-empty path, but the setter below receives the value either
    // way.
    if (!storage.empty())
        FileUtils::mkpath(storage.c_str());
    LOG_PRINT(LOG_INFO, " Storage [ %s ]", storage.c_str());
    mSceneController->setStorageFolder(QString::fromStdString(storage));

    std::string region;
    platform->getQebINI(toInt(eKeyOfINI::Region), region, IniSection::COMMON);
    LOG_PRINT(LOG_INFO, " Region [ %s ] ", region.c_str());
    const int regionId = SettingManager::sendRegionToInt(region);
    mSceneController->setRegionType(regionId);
    mSceneController->setLocationName(regionId);

    std::string brandText;
    platform->getQebINI(toInt(eKeyOfINI::Brand), brandText, IniSection::COMMON);
    const int brand = SettingManager::sendBrendToInt(brandText);
    LOG_PRINT(LOG_INFO, " Brand [ %d ]", brand);
    mSceneController->setSettingBrandType(brand);
    mSceneController->setBrandType(brand);

    std::string language;
    platform->getQebINI(toInt(eKeyOfINI::CurrentLanguage), language, IniSection::COMMON);
    LOG_PRINT(LOG_INFO, " CurrentLanguage [ %s ]", language.c_str());
    // With nothing stored the language becomes "ko_KR" and mirroring is off. Only the full locale
    // "ar_ME" mirrors the pages; the bare "ar" does not.
    const QString current = language.empty() ? QStringLiteral("ko_KR") : QString::fromStdString(language);
    mSceneController->setCurrentLanguage(current);
    mSceneController->setLayoutMirroringEnabled(current == QLatin1String("ar_ME"));

    SceneController* scene = mSceneController;
    // Reads one switch through the region variant of the getter and passes it to the given setter.
    // Any non-zero number means on: "2" gives true, "0", "" and "on" give false. The format must
    // hold exactly one %d, as the value is its only argument.
    const auto regionSwitch = [platform, scene, tag](eKeyOfINI key, const char* format,
                                                     void (SceneController::*setter)(bool)) {
        std::string text;
        platform->getQebINIRegion(toInt(key), text, IniSection::COMMON);
        const int value = storedInt(text);
        LOG_PRINT(LOG_INFO, format, value);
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

// Writes the hardware, network and firmware profile to the log; it stores no setting, and nothing
// later in initialize depends on its result.
void AppEngine::makeUserProfileConfig()
{
    LOG_PRINT(LOG_INFO, "Hardware information: ");
    LOG_PRINT(LOG_INFO, "buildCpuArchitecture: %s", qUtf8Printable(QSysInfo::buildCpuArchitecture()));
    LOG_PRINT(LOG_INFO, "currentCpuArchitecture: %s", qUtf8Printable(QSysInfo::currentCpuArchitecture()));
    LOG_PRINT(LOG_INFO, "buildAbi: %s", qUtf8Printable(QSysInfo::buildAbi()));
    LOG_PRINT(LOG_INFO, "kernelType: %s", qUtf8Printable(QSysInfo::kernelType()));
    LOG_PRINT(LOG_INFO, "kernelVersion: %s", qUtf8Printable(QSysInfo::kernelVersion()));
    LOG_PRINT(LOG_INFO, "productType: %s", qUtf8Printable(QSysInfo::productType()));
    LOG_PRINT(LOG_INFO, "productVersion: %s", qUtf8Printable(QSysInfo::productVersion()));
    LOG_PRINT(LOG_INFO, "prettyProductName: %s", qUtf8Printable(QSysInfo::prettyProductName()));
    LOG_PRINT(LOG_INFO, "machineHostName: %s", qUtf8Printable(QSysInfo::machineHostName()));

    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        // Interfaces that are down and the loopback are left out.
        if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QString ip = entry.ip().toString();
            // Dotted text keeps the IPv4 addresses; usual IPv6 text has colons and no dot. An
            // interface with two IPv4 addresses is logged twice.
            if (!ip.contains('.'))
                continue;
            LOG_PRINT(LOG_INFO, "Network Interface: %s", qUtf8Printable(interface.humanReadableName()));
            LOG_PRINT(LOG_INFO, "IP: %s", qUtf8Printable(ip));
            LOG_PRINT(LOG_INFO, "MAC: %s", qUtf8Printable(interface.hardwareAddress()));
        }
    }

    // The returned pointer belongs to the string passed in. That holds here because firmware
    // outlives every log line that uses it.
    const auto orZero = [](const std::string& value) { return value.empty() ? "0" : value.c_str(); };
    const os::FirmwareInfo firmware = os::readFirmwareInfo();
    LOG_PRINT(LOG_INFO, "Base Manufacturer: %s", orZero(firmware.boardVendor));
    LOG_PRINT(LOG_INFO, "Base Product: %s", orZero(firmware.boardName));
    LOG_PRINT(LOG_INFO, "BIOS Vendor: %s", orZero(firmware.biosVendor));
    LOG_PRINT(LOG_INFO, "BIOS Release Date: %s", orZero(firmware.biosDate));
    LOG_PRINT(LOG_INFO, "System Manufacturer: %s", orZero(firmware.systemVendor));
    LOG_PRINT(LOG_INFO, "Product Name: %s", orZero(firmware.productName));
    LOG_PRINT(LOG_INFO, "System SKU: %s", orZero(firmware.productSku));

    LOG_PRINT(LOG_INFO, "Number of processors: %u\n", os::processorCount());
    os::KernelInfo kernel;
    // Zero means success; on failure the processor line is simply left out.
    if (os::readKernelInfo(kernel) == 0)
        LOG_PRINT(LOG_INFO, "Processor type: %s", kernel.machine.c_str());
}
