/*
 * Builds the running program around one AppEngine object: the QML engine, the settings access, the
 * translator and the root document. initialize() must come before exec(), and its steps build on
 * each other. The profile read from the settings fills the shared SceneController, from which the
 * font, the layout direction and the translation are then chosen. Only after that is the root
 * document created, so its first bindings already find these values.
 */
#include "selfupdater/AppEngine.h"

#include "foundation/Log.h"
#include "foundation/settings/IniKey.h"
#include "selfupdater/DefLanguages.h"
#include "selfupdater/SceneController.h"
#include "selfupdater/SystemService.h"
#include "selfupdater/VantrelResources.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

namespace vantrel {

namespace {
const char* const kRootDocument = "qrc:/qml/QmlLoader.qml";
}

AppEngine* AppEngine::getInstance()
{
    static AppEngine* instance = new AppEngine;
    return instance;
}

AppEngine::AppEngine()
    : mSceneController(SceneController::getInstance())
{
    mSceneController->initialize();
}

// Defaulted here rather than in the header, which only forward-declares the QML and service types;
// the unique_ptr members need them complete to delete them.
AppEngine::~AppEngine() = default;

// The region number is the position in the table, so "EU" gives 3.
// SceneController::regionNumberToCode holds the same list for the way back: keep both in the same
// order. An empty or unknown code gives -1.
int AppEngine::regionTypeOf(const std::string& code)
{
    static const char* const codes[] = {"KR", "US", "CA", "EU", "RU", "TR", "AU", "NZ", "BR", "ME"};
    for (int i = 0; i < 10; ++i) {
        if (code == codes[i])
            return i;
    }
    return -1;
}

int AppEngine::brandTypeOf(const std::string& code)
{
    if (code == "ZO")
        return 1;
    if (code == "PV")
        return 2;
    return 0;
}

// The language is compared as a whole, so brand 2 gets its Korean font for "ko_KR" but not for
// "ko". Any brand other than 1 and 2 takes the default font, whatever the language.
QString AppEngine::fontFor(int brandType, const QString& language)
{
    const QString base = QStringLiteral("qrc:/Resource/fonts/");
    switch (brandType) {
    case 1:
        return base + (language == "ar_ME" ? "NotoSans-Regular.ttf" : "ZolSignatureRegular.ttf");
    case 2:
        return base + (language == "ko_KR" ? "PravenuSansHeadKROTFRegular.otf" : "PravenuSansHead-Regular.otf");
    default:
        return base + "LustremSansTextGlobal-Regular.otf";
    }
}

void AppEngine::initialize(QGuiApplication* application)
{
    LOG_PRINT(LOG_INFO, "QebUpdate AppEngine initialize");
    mApplication = application;
    initVantrelResources();
    mEngine = std::make_unique<QQmlEngine>();
    mComponent = std::make_unique<QQmlComponent>(mEngine.get());
    connect(mSceneController, &SceneController::languageChanged, this, &AppEngine::changeLanguage);
    // Context properties are set before the root document is created, because its bindings look
    // these names up.
    mEngine->rootContext()->setContextProperty(QStringLiteral("SceneController"), mSceneController);
    mEngine->rootContext()->setContextProperty(QStringLiteral("idString"), DefLanguages::getInstance());

    mSystemService = std::make_unique<SystemService>();
    // Must exist before changeLanguage() below, which loads into it.
    m_Translator = std::make_unique<QTranslator>();
    LOG_PRINT(LOG_INFO, "the user's profile is read from the settings");
    loadUserProfileConfig();
    initFont();
    if (mSceneController->currentLanguage() == "ar") {
        LOG_PRINT(LOG_INFO, "Right to Left");
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    }
    changeLanguage(mSceneController->currentLanguage());

    // ":/" is the file form of the same resource that kRootDocument names as "qrc:/". Without it
    // the set-up ends here, and setHasWindow(true) is not reached.
    if (!QFile::exists(QStringLiteral(":/qml/QmlLoader.qml"))) {
        LOG_PRINT(LOG_INFO, "no root document: the update runs without a window");
        return;
    }
    mComponent->loadUrl(QUrl(QString::fromLatin1(kRootDocument), QUrl::TolerantMode));
    if (!mComponent->isReady()) {
        qWarning("%s", qUtf8Printable(mComponent->errorString()));
        return;
    }
    if (mComponent->create(mEngine->rootContext()))
        mSceneController->setHasWindow(true);
}

int AppEngine::exec()
{
    return mApplication ? mApplication->exec() : 0;
}

void AppEngine::loadUserProfileConfig()
{
    LOG_PRINT(LOG_INFO, "region, brand and language come from the settings");
    std::string value;
    mSystemService->getQebINI(toInt(eKeyOfINI::Region), value, 0);
    LOG_PRINT(LOG_INFO, " Region [ %s ]", value.c_str());
    mSceneController->setRegionType(regionTypeOf(value));
    mSystemService->getQebINI(toInt(eKeyOfINI::Brand), value, 0);
    mSceneController->setBrandType(brandTypeOf(value));
    mSystemService->getQebINI(toInt(eKeyOfINI::CurrentLanguage), value, 0);
    LOG_PRINT(LOG_INFO, " CurrentLanguage [ %s ]", value.c_str());
    // A missing language falls back to "ko_KR". The mirroring below tests the raw value, so an
    // empty one leaves it off.
    mSceneController->setCurrentLanguage(value.empty() ? QStringLiteral("ko_KR") : QString::fromStdString(value));
    mSceneController->setLayoutMirroringEnabled(value == "ar_ME");
}

// Needs the brand and language that loadUserProfileConfig() has stored, so it runs after it.
void AppEngine::initFont()
{
    mSceneController->setFontInfo(fontFor(mSceneController->brandType(), mSceneController->currentLanguage()));
}

void AppEngine::changeLanguage(QString langValue)
{
    LOG_PRINT(LOG_INFO, "language changed to %s", qUtf8Printable(langValue));
    setLanguageMode(langValue);
}

bool AppEngine::setLanguageMode(const QString& lang)
{
    // "ko_KR" becomes ":/translations/vantrel_ko_KR.qm".
    const QString path = ":/translations/vantrel_" + lang + ".qm";
    LOG_PRINT(LOG_INFO, "Start resourcePath => %s ", qUtf8Printable(path));
    // Taken out before it is loaded and installed anew, so that the application's list holds it
    // once however often the language changes.
    if (mApplication)
        QCoreApplication::removeTranslator(m_Translator.get());
    LOG_PRINT(LOG_INFO, "removeTranslator succeess => %s ", qUtf8Printable(path));
    LOG_PRINT(LOG_INFO, "%s", QFile::exists(path) ? "exists" : "Not exists");
    m_Translator->load(path);
    if (mApplication)
        QCoreApplication::installTranslator(m_Translator.get());
    // This emits currentLanguageChanged, not the languageChanged signal that changeLanguage() is
    // connected to, so the call does not loop back here.
    mSceneController->setCurrentLanguage(lang);
    // Emitted only after the translator is installed; sooner, the text bindings would read the
    // former language again.
    emit DefLanguages::getInstance()->languageChanged();
    LOG_PRINT(LOG_INFO, "m_Translator.load Succsee => [ %s ]", qUtf8Printable(lang));
    return true;
}

} // namespace vantrel
