#pragma once
// What the control tests read and set beside the real scene objects: the
// program's log lines written through the QML log call, the addresses
// handed to the web browser (a recording stand-in for the opener on PATH),
// the QML warnings of the run, and the scene state that QML cannot write
// (language, brand colour, notices).
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class ControlProbe : public QObject {
    Q_OBJECT
public:
    // Starts catching messages and puts the recording opener first on PATH;
    // `folder` is a private folder of the run.
    explicit ControlProbe(const QString& folder, QObject* parent = nullptr);
    ~ControlProbe() override;

    // The QML log texts since the last clear, in order, each without the
    // "[qml]" mark and without the blank that ends a line without data.
    Q_INVOKABLE QStringList logLines() const;
    Q_INVOKABLE int logCount(const QString& text) const;
    Q_INVOKABLE void clearLog();
    // Whether any line of the program's log since the last clear holds `text`.
    Q_INVOKABLE bool logHas(const QString& text) const;

    // The events the update scene controller hands on from now on, each as
    // "state:type": the probe takes the update manager's place as its
    // listener until stopUpdateEvents() or the probe's end.
    Q_INVOKABLE void recordUpdateEvents();
    Q_INVOKABLE QStringList updateEvents() const;
    Q_INVOKABLE void stopUpdateEvents();

    // Every address the opener was started with since the last clear.
    Q_INVOKABLE QStringList openedUrls() const;
    Q_INVOKABLE void clearOpened();

    // QML warnings and errors of the whole run so far.
    Q_INVOKABLE QStringList warnings() const;

    // Tells a pointer area that the pointer came in, without moving the
    // pointer (the gallery shows many controls under the pointer at once).
    Q_INVOKABLE void hover(QObject* pointerArea);
    // Whether a shared library whose file name holds `name` is mapped
    // into this process.
    Q_INVOKABLE bool libraryLoaded(const QString& name) const;
    // Where the gallery pictures go: $ORVANDO_GALLERY_DIR, else "".
    Q_INVOKABLE QString galleryFolder() const;

    // What the connectivity check answers from now on: "online",
    // "offline", or "" for the system's own check.
    Q_INVOKABLE void setNetwork(const QString& answer);
    // Sets a deployment value (an empty one reads as not set).
    Q_INVOKABLE void setDeploymentValue(const QString& key, const QString& value);
    Q_INVOKABLE void setLanguage(const QString& code);
    Q_INVOKABLE void setBrandColor(const QString& colour);
    // The guide page the last login answer named (the page a login
    // popup's guide opens).
    Q_INVOKABLE void setLoginGuideUrl(const QString& url);
    // The update manager's "stopped by a network error" flag.
    Q_INVOKABLE void setCopyPauseState(bool paused);
    // Each element a list of four texts: title, date, notice page, list page.
    Q_INVOKABLE void setNotices(const QVariantList& notices);

    // From now on the probe hands messages to no test handler.
    void testsOver();

private:
    class UpdateEvents;
    QString mOpenedFile;
    std::unique_ptr<UpdateEvents> mUpdateEvents;
};

// Points HOME, the XDG folders and the program's log into folders under
// `root` (made here), so a test run never reads or writes the user's own.
void enterSandbox(const QString& root);
