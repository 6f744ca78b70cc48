#pragma once
// Brings the user interface up: reads the configuration file, builds the
// QML engine with its context objects and image provider, logs the
// hardware profile, copies the user's stored choices into SceneController,
// picks the brand font and colour, registers the program's QML types and
// keeps the translation in step with the current language.
#include <QObject>
#include <QString>
#include <QTranslator>

class DefLanguages;
class QGuiApplication;
class QmlLogger;
class QQmlEngine;
class QQmlComponent;
class SceneController;
class UpdateSceneController;

class AppEngine : public QObject {
    Q_OBJECT
public:
    // Created on the heap on first use; never destroyed.
    static AppEngine* getInstance();

    // Once, before any window exists.
    void initialize(QGuiApplication* application);

    // Loads a window document and brings its window to the front; a
    // document that fails to load leaves no window (its error goes to
    // Qt's warning channel). The returned object is owned by the engine.
    QObject* createSceneMain(const QString& url);

    // Runs the event loop; 0 without initialize.
    int exec();

    // Installs the translation of a locale; always true.
    bool setLanguageMode(const QString& lang);
    void initFont();
    void loadUserProfileConfig();
    void makeUserProfileConfig();

    QQmlEngine* engine() const { return mEngine; }
    const QTranslator* translator() const { return mTranslator; }

public slots:
    void changeLanguage(QString langValue);
    void setHideWindow();

private:
    AppEngine();

    void readConfiguration();

    QGuiApplication* mApplication = nullptr;
    QQmlEngine* mEngine = nullptr;
    QQmlComponent* mComponent = nullptr;
    QTranslator* mTranslator = nullptr;
    SceneController* mSceneController;
    UpdateSceneController* mUpdateSceneController;
    DefLanguages* mDefLanguages;
    QmlLogger* mQmlLogger;
};
