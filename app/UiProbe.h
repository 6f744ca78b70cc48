#pragma once
// A read-only window on what the program shows, for the journey tests that
// drive the real program from outside as a person would (mouse and keys go
// through the window system, not through here). Started only when the
// environment names a socket in ORVANDO_UI_PROBE; it answers one line per
// request on that socket, which only this user can open:
//   find <objectName>   every shown item of that name, topmost last, with its
//                       place on the screen, enabled, checked and text (a
//                       list box's display text; a password field's text is
//                       never given)
//   text <text>         every shown item that shows exactly that text, as find
//   shot <file.png>     a picture of the main window
//   names               the object names of every shown item
//   gap                 the longest the event loop was held, in ms, between
//                       two ticks of a 10 ms timer, since the last ask
// Every answer also gives "probeCpuNs": the GUI thread's processor time the
// probe has taken so far (its ticks, taking connections, reading and
// answering asks),
// which whoever measures the program's GUI thread takes off.
#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

class UiProbe : public QObject {
    Q_OBJECT
public:
    // The probe named by the environment, or null when none is asked for
    // or its socket cannot be opened (logged).
    static UiProbe* startFromEnvironment(QObject* parent);

    QByteArray answer(const QByteArray& request);

private:
    explicit UiProbe(QObject* parent);
    void serve(QLocalSocket* socket);
    QByteArray replyTo(const QByteArray& request);

    QLocalServer* mServer;
    QElapsedTimer mSinceTick;
    qint64 mLongestGapMs = 0;
    qint64 mCpuNs = 0;
};
