#pragma once
// What the Qt Quick Test runners of the controls and pages share: a private
// HOME made before the application object exists (with the web engine's
// shared contexts, which the document views need), the program's resources,
// the real bridge on each engine and the controls' probe as "testProbe".
// A runner derives from it, adds its own context properties in
// addContextProperties and passes the class to QUICK_TEST_MAIN_WITH_SETUP.
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class ControlProbe;
class QQmlContext;
class QQmlEngine;

class QuickPagesSetup : public QObject {
    Q_OBJECT
public:
    QuickPagesSetup();
    ~QuickPagesSetup() override;

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);
    void cleanupTestCase();

protected:
    // Once the application object and the probe exist.
    virtual void prepare() {}
    // For each engine, after the bridge and the probe.
    virtual void addContextProperties(QQmlContext*) {}
    // After the last test, before the probe lets go of the messages.
    virtual void finish() {}

    // The run's private folder.
    QString sandboxPath() const { return mSandbox.path(); }
    ControlProbe* probe() const { return mProbe.get(); }

private:
    QTemporaryDir mSandbox;
    std::unique_ptr<ControlProbe> mProbe;
};
