/*
 * Swaps the application's translation when the scene controller announces a locale. One translator
 * object is reused: load takes it out, fills it from the resource file and installs it again only
 * on success.
 */
#include "scene/LanguageLoader.h"

#include "foundation/Log.h"
#include "scene/DefLanguages.h"
#include "scene/SceneController.h"

#include <QCoreApplication>
#include <QQmlEngine>

// Q_INIT_RESOURCE has to be used outside any namespace. It makes the embedded files available even
// when they are linked from a static library.
static void initTranslationResources()
{
    Q_INIT_RESOURCE(translations);
}

LanguageLoader::LanguageLoader(SceneController* scene, DefLanguages* texts, QQmlEngine* engine, QObject* parent)
    : QObject(parent)
    , mTexts(texts)
    , mEngine(engine)
{
    initTranslationResources();
    connect(scene, &SceneController::languageChanged, this, [this](const QString& locale) { load(locale); });
}

LanguageLoader::~LanguageLoader()
{
    QCoreApplication::removeTranslator(&mTranslator);
}

bool LanguageLoader::load(const QString& locale)
{
    const QString path = QStringLiteral(":/translations/navi_") + locale + QStringLiteral(".qm");
    QCoreApplication::removeTranslator(&mTranslator);
    const bool loaded = mTranslator.load(path);
    if (loaded)
        QCoreApplication::installTranslator(&mTranslator);
    else
        LOG_PRINT(LOG_WARN, "no translation %s", qUtf8Printable(path));
    // Comes after the translator is exchanged, because bindings read their texts again at once.
    if (mEngine)
        mEngine->retranslate();
    if (mTexts)
        emit mTexts->languageChanged();
    return loaded;
}
