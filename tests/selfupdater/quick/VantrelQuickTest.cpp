// Runs the Qt Quick Tests of Vantrel's screens against its real scene
// controller, texts (English) and resources, offscreen. The probe counts
// the program ends the screens ask for (the program itself goes on), keeps
// the addresses handed to the desktop opener (a recorder first on PATH),
// and delivers keys to a screen's own window.
#include "foundation/Deployment.h"
#include "selfupdater/DefLanguages.h"
#include "selfupdater/SceneController.h"
#include "selfupdater/VantrelResources.h"
#include "testsupport/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
// This runner has a QGuiApplication: QtTest's key helpers must not take
// it for the widgets' application class.
#undef QT_WIDGETS_LIB
#include <QTest>
#include <QTranslator>
#include <QtQuickTest>

#include <memory>

namespace {

class VantrelProbe : public QObject {
    Q_OBJECT
    Q_PROPERTY(int finishes READ finishes NOTIFY finishesChanged)
public:
    explicit VantrelProbe(const QString& folder)
        : mOpenedFile(folder + QStringLiteral("/opened.txt"))
    {
        const QString bin = folder + QStringLiteral("/bin");
        QDir().mkpath(bin);
        QFile opener(bin + QStringLiteral("/xdg-open"));
        if (opener.open(QIODevice::WriteOnly)) {
            opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$VANTREL_OPENED\"\n");
            opener.close();
            opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        qputenv("PATH", bin.toLocal8Bit() + ':' + qgetenv("PATH"));
        qputenv("VANTREL_OPENED", mOpenedFile.toLocal8Bit());
    }

    int finishes() const { return mFinishes; }
    void finish()
    {
        ++mFinishes;
        emit finishesChanged();
    }

    Q_INVOKABLE QStringList openedUrls() const
    {
        QFile file(mOpenedFile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    Q_INVOKABLE void clearOpened() { QFile::remove(mOpenedFile); }

    // Activates the screen's window and presses the key there, as a user
    // at that window would.
    Q_INVOKABLE bool keyClick(QObject* window, int key, int modifiers)
    {
        auto* w = qobject_cast<QQuickWindow*>(window);
        if (!w)
            return false;
        w->requestActivate();
        if (!QTest::qWaitForWindowActive(w, 10000))
            return false;
        QTest::keyClick(w, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
        return true;
    }

    // Installs the English translation (true) or none (false) and tells the
    // screens, as the start-up does after loading a language.
    Q_INVOKABLE void useEnglish(bool on)
    {
        if (on)
            QCoreApplication::installTranslator(&mEnglish);
        else
            QCoreApplication::removeTranslator(&mEnglish);
        emit vantrel::DefLanguages::getInstance()->languageChanged();
    }
    bool loadEnglish() { return mEnglish.load(QStringLiteral(":/translations/vantrel_en_US.qm")); }

    Q_INVOKABLE bool resourceExists(const QString& url) const
    {
        return url.startsWith(QLatin1String("qrc:")) && QFile::exists(url.mid(3));
    }

signals:
    void finishesChanged();

private:
    QString mOpenedFile;
    int mFinishes = 0;
    QTranslator mEnglish;
};

class Setup : public QObject {
    Q_OBJECT
public:
    // Before the application exists: HOME and the XDG folders point into
    // the run's own folder, so the update's files and logs land there.
    Setup() { testsupport::enterSandbox(mSandbox.path().toStdString()); }

public slots:
    void applicationAvailable()
    {
        initVantrelResources();
        mProbe = std::make_unique<VantrelProbe>(mSandbox.path());
        vantrel::SceneController* scene = vantrel::SceneController::getInstance();
        scene->setHasWindow(true);
        VantrelProbe* probe = mProbe.get();
        scene->setQuitHandler([probe] { probe->finish(); });
        // The brands' update sites, as the installation's configuration gives them.
        deployment::setValues({{"LustremUpdatePortalHost", "update.lm.invalid"},
                               {"ZolUpdatePortalHost", "update.zo.invalid"},
                               {"PravenuUpdatePortalHost", "update.pv.invalid"}});
        if (mProbe->loadEnglish())
            mProbe->useEnglish(true);
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("SceneController"),
                                                  vantrel::SceneController::getInstance());
        engine->rootContext()->setContextProperty(QStringLiteral("idString"), vantrel::DefLanguages::getInstance());
        engine->rootContext()->setContextProperty(QStringLiteral("vantrelProbe"), mProbe.get());
    }

private:
    QTemporaryDir mSandbox;
    std::unique_ptr<VantrelProbe> mProbe;
};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(vantrel_screens, Setup)

#include "VantrelQuickTest.moc"
