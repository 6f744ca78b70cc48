#pragma once
// Loads the translation of a locale (":/translations/navi_<locale>.qm")
// whenever SceneController announces a language, installs it, has the
// engine read its bindings again and lets idString announce the change.
// A locale without a file leaves the English texts.
#include <QObject>
#include <QString>
#include <QTranslator>

class DefLanguages;
class QQmlEngine;
class SceneController;

class LanguageLoader : public QObject {
    Q_OBJECT
public:
    // `engine` may be null.
    LanguageLoader(SceneController* scene, DefLanguages* texts, QQmlEngine* engine, QObject* parent = nullptr);
    ~LanguageLoader() override;

    // True when the locale's file was found and loaded.
    bool load(const QString& locale);

private:
    DefLanguages* mTexts;
    QQmlEngine* mEngine;
    QTranslator mTranslator;
};
