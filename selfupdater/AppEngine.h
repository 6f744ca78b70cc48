#pragma once
// Vantrel's application set-up: the settings access, the user's region,
// brand, language and font taken from Orvando's settings file, the
// translator, and the QML engine with the root document when the program
// carries one.
#include <QObject>
#include <QString>
#include <QTranslator>

#include <memory>

class QGuiApplication;
class QQmlComponent;
class QQmlEngine;

namespace vantrel {

class SceneController;
class SystemService;

class AppEngine : public QObject {
    Q_OBJECT
public:
    static AppEngine* getInstance();
    ~AppEngine() override;

    void initialize(QGuiApplication* application);
    int exec();

    // "KR" 0 ... "ME" 9, else -1; "LM" 0, "ZO" 1, "PV" 2, else 0.
    static int regionTypeOf(const std::string& code);
    static int brandTypeOf(const std::string& code);
    static QString fontFor(int brandType, const QString& language);

public slots:
    void changeLanguage(QString langValue);

private:
    AppEngine();
    bool setLanguageMode(const QString& lang);
    void loadUserProfileConfig();
    void initFont();

    QGuiApplication* mApplication = nullptr;
    std::unique_ptr<QQmlEngine> mEngine;
    std::unique_ptr<QQmlComponent> mComponent;
    std::unique_ptr<SystemService> mSystemService;
    std::unique_ptr<QTranslator> m_Translator;
    SceneController* mSceneController;
};

} // namespace vantrel
