#include "app/WebEngineSetup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QString>
#include <QStringList>

#include <vector>

namespace {

// The program's switches: the views are few, small and never hostile, so
// one renderer process serves them all.
const char* const kOwnSwitches[] = {"--renderer-process-limit=1"};

// What the platforms read to start without OpenGL (xcb, and offscreen
// where an X display is at hand), as the software scene graph needs none.
const char* const kNoOpenGl[][2] = {{"QT_XCB_GL_INTEGRATION", "none"}, {"QT_QPA_OFFSCREEN_NO_GLX", "1"}};

// Those of kNoOpenGl this program set (the user had not).
std::vector<const char*>& setForThePlatform()
{
    static std::vector<const char*> names;
    return names;
}

// "--name=value" and "--name" both set "--name".
QString switchName(const QString& word)
{
    return word.section(QLatin1Char('='), 0, 0);
}

} // namespace

bool softwareSceneGraph()
{
    QString backend = qEnvironmentVariable("QMLSCENE_DEVICE");
    if (backend.isEmpty())
        backend = qEnvironmentVariable("QT_QUICK_BACKEND");
    return backend == QLatin1String("software") || backend == QLatin1String("softwarecontext");
}

std::string webEngineSwitches(const std::string& given)
{
    const QString text = QString::fromStdString(given).trimmed();
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList names;
    for (const QString& word : words)
        names << switchName(word);
    QStringList all = words;
    for (const char* own : kOwnSwitches) {
        const QString word = QString::fromLatin1(own);
        if (!names.contains(switchName(word)))
            all << word;
    }
    return all.join(QLatin1Char(' ')).toStdString();
}

void prepareWebEngine()
{
    if (!softwareSceneGraph()) {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    } else {
        for (const auto& [name, value] : kNoOpenGl) {
            if (qEnvironmentVariableIsSet(name))
                continue;
            qputenv(name, value);
            setForThePlatform().push_back(name);
        }
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            QByteArray::fromStdString(webEngineSwitches(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").toStdString())));
}

void webEngineApplicationCreated()
{
    // The xcb platform reads its switch when first asked about OpenGL.
    if (!setForThePlatform().empty() && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QOpenGLContext::supportsThreadedOpenGL();
    for (const char* name : setForThePlatform())
        qunsetenv(name);
    setForThePlatform().clear();
}
