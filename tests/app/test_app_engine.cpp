// The QML engine as the program sets it up, offscreen: context objects,
// image provider, the user's stored choices, fonts and the translator.
#include "app/AppEngine.h"

#include "foundation/settings/IniKey.h"
#include "platform/HPlatformInterface.h"
#include "server/download/DownloadHost.h"
#include "scene/DefLanguages.h"
#include "scene/SceneController.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QWindow>

// Both environment variables must be set before the QGuiApplication is constructed, because Qt
// picks its platform plugin then. The version set here is the one ContextObjectsAndImageProvider
// expects back from nAppVersion.
QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QCoreApplication::setApplicationName("Orvando");
    QCoreApplication::setApplicationVersion("1.0.2025.0601");
    return new QGuiApplication(argc, argv);
}

namespace {

// Only writes the stored value. A test that wants a running engine to take it up calls
// loadUserProfileConfig afterwards.
void setCommon(eKeyOfINI key, const std::string& value)
{
    HPlatformInterface::getInstance()->setQebINI(toInt(key), value, IniSection::COMMON);
}

// The engine of the process, initialized once with an empty stored language.
AppEngine* engine()
{
    // The static's initializer runs on the first call only, so whichever test comes first pays for
    // the set-up and the rest share its state. The language is cleared before initialize, so that
    // initialize meets an empty choice whatever was stored earlier.
    static AppEngine* instance = [] {
        setCommon(eKeyOfINI::CurrentLanguage, "");
        AppEngine* e = AppEngine::getInstance();
        e->initialize(qobject_cast<QGuiApplication*>(QCoreApplication::instance()));
        return e;
    }();
    return instance;
}

SceneController* scene()
{
    return SceneController::getInstance();
}

} // namespace

TEST(AppEngine, ContextObjectsAndImageProvider)
{
    QQmlContext* context = engine()->engine()->rootContext();
    for (const char* name : {"SceneController", "UpdateSceneController", "idString", "QmlLogger"}) {
        SCOPED_TRACE(name);
        // A name that was never set yields an invalid QVariant, which converts to a null QObject
        // pointer and fails here.
        EXPECT_NE(nullptr, context->contextProperty(name).value<QObject*>());
    }
    EXPECT_EQ(scene(), context->contextProperty("SceneController").value<QObject*>());
    EXPECT_EQ(DefLanguages::getInstance(), context->contextProperty("idString").value<QObject*>());
    EXPECT_NE(nullptr, engine()->engine()->imageProvider("auto"));
    EXPECT_EQ(QString("1.0.2025.0601"), scene()->property("nAppVersion").toString());
    EXPECT_TRUE(scene()->property("nQeBGlobalOn").toBool());
}

// Reads what initialize left behind, so it relies on no earlier test in the process having
// switched the language.
TEST(AppEngine, AnEmptyLanguageBecomesKorean)
{
    engine();
    EXPECT_EQ(QString("ko_KR"), scene()->getCurrentLanguage());
    EXPECT_FALSE(scene()->getLayoutMirroringEnabled());
    EXPECT_EQ(QString("ko_KR"), QCoreApplication::translate("Language", "language"));
}

TEST(AppEngine, ArabicMirrorsTheLayout)
{
    engine();
    // The spy is made after the engine is initialized, so signals from the set-up are not counted:
    // the one expected signal comes from loading Arabic.
    QSignalSpy mirrored(scene(), &SceneController::layoutMirroringEnabledChanged);
    setCommon(eKeyOfINI::CurrentLanguage, "ar_ME");
    engine()->loadUserProfileConfig();
    EXPECT_TRUE(scene()->getLayoutMirroringEnabled());
    EXPECT_EQ(1, mirrored.count());

    setCommon(eKeyOfINI::CurrentLanguage, "en_US");
    engine()->loadUserProfileConfig();
    EXPECT_FALSE(scene()->getLayoutMirroringEnabled());
    // Clears the stored choice without loading it again, so later tests set the language they need
    // themselves.
    setCommon(eKeyOfINI::CurrentLanguage, "");
}

TEST(AppEngine, TheTranslatorFollowsTheLanguage)
{
    engine();
    QSignalSpy texts(DefLanguages::getInstance(), &DefLanguages::languageChanged);

    // Emitting the scene's own signal drives the switch directly, without going through the stored
    // settings.
    emit scene()->languageChanged("en_US");
    EXPECT_EQ(QString("en_US"), QCoreApplication::translate("Language", "language"));
    EXPECT_EQ(QString("en_US"), scene()->getCurrentLanguage());

    // No file for the locale: the source texts show.
    emit scene()->languageChanged("xx_XX");
    EXPECT_EQ(QString("language"), QCoreApplication::translate("Language", "language"));

    emit scene()->languageChanged("ko_KR");
    EXPECT_EQ(QString("ko_KR"), QCoreApplication::translate("Language", "language"));
    // One signal per switch: en_US, xx_XX and ko_KR. The locale without a file counts too, since
    // texts must still change back to their source.
    EXPECT_EQ(3, texts.count());
}

TEST(AppEngine, BrandFontAndColour)
{
    engine();
    // The font depends on brand and language together, while in these rows the colour follows the
    // brand alone: brand 1 has different fonts for ar_ME and ko_KR but #05141F for both.
    struct Case {
        int brand;
        const char* language;
        const char* font;
        const char* color;
    } cases[] = {
        {0, "en_US", "qrc:/Resource/fonts/LustremSansTextGlobal-Regular.otf", "#A36B4F"},
        {1, "ar_ME", "qrc:/Resource/fonts/NotoSans-Regular.ttf", "#05141F"},
        {1, "ko_KR", "qrc:/Resource/fonts/ZolSignatureRegular.ttf", "#05141F"},
        {2, "ko_KR", "qrc:/Resource/fonts/PravenuSansHeadKROTFRegular.otf", "#002C5F"},
        {2, "en_UK", "qrc:/Resource/fonts/PravenuSansHead-Regular.otf", "#002C5F"},
        {3, "ar_ME", "qrc:/Resource/fonts/LustremSansTextGlobal-Regular.otf", "#4B535D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        // The brand is set before the language mode, so the font is checked once both halves of
        // the pair are in place.
        scene()->setBrandType(c.brand);
        engine()->setLanguageMode(c.language);
        EXPECT_EQ(QString(c.font), scene()->getFontInfo());
        EXPECT_EQ(QString(c.color), scene()->getBrandColor());
    }
    // The scene is shared by the whole process, so brand 0 and Korean are put back for the tests
    // that follow.
    scene()->setBrandType(0);
    engine()->setLanguageMode("ko_KR");
}

TEST(AppEngine, WindowsLoadFrameless)
{
    engine();
    for (const char* url : {"qrc:/qml/QebHome.qml", "qrc:/qml/notification/DuplicatedExecute.qml",
                            "qrc:/qml/notification/Noti_NoNetworkConnection.qml"}) {
        SCOPED_TRACE(url);
        // The cast gives null both when nothing was created and when the root object is not a
        // window; the assertion then stops the test before the pointer is used.
        QWindow* window = qobject_cast<QWindow*>(engine()->createSceneMain(url));
        ASSERT_NE(nullptr, window);
        EXPECT_TRUE(window->flags() & Qt::FramelessWindowHint);
        if (QString(url).endsWith("QebHome.qml")) {
            EXPECT_EQ(QSize(900, 680), window->size());
        }
        window->close();
    }
    EXPECT_EQ(nullptr, engine()->createSceneMain("qrc:/qml/Missing.qml"));
}

TEST(AppEngine, TheDownloadServiceSeesTheTargetThePagesSet)
{
    engine();
    // The host is taken once, before any change, so the checks below pass only if it looks up the
    // current selection at each call.
    const DownloadHost host = HPlatformInterface::downloadHostOf(HPlatformInterface::getInstance());
    // Written as a QML binding writes it.
    ASSERT_TRUE(scene()->setProperty("nSelectedDiskIndex", 1));
    scene()->setSelectedDrivePaths({QStringLiteral("file:///media/user/SD")});
    EXPECT_EQ(1, host.selectedDiskIndex());
    EXPECT_EQ("/media/user/SD", host.selectedDrivePath());
    // Resets the shared scene, and checks that the same host also follows the index back to 0.
    scene()->setProperty("nSelectedDiskIndex", 0);
    scene()->setSelectedDrivePaths({});
    EXPECT_EQ(0, host.selectedDiskIndex());
}
