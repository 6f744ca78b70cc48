#pragma once
// The QML side's door into the log facility (context property "QmlLogger").
#include <QObject>
#include <QString>

class QmlLogger : public QObject {
    Q_OBJECT
public:
    enum Level { Error = 0, Warning = 1, Info = 2, Debug = 3, Trace = 4 };
    Q_ENUM(Level)

    static QmlLogger* getInstance();

    Q_INVOKABLE void printMessage(const QString& txt);

public slots:
    // The level is used unchanged as a log level.
    void printQmlLog(int logLevel, const QString& fileName, const QString& qmlLog);

private:
    QmlLogger() = default;
};
