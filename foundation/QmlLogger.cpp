/*
 * Hands text from QML to the log through fixed formats, so that percent signs in the text are
 * printed and not interpreted.
 */
#include "foundation/QmlLogger.h"

#include "foundation/Log.h"

QmlLogger* QmlLogger::getInstance()
{
    static QmlLogger* instance = new QmlLogger();
    return instance;
}

void QmlLogger::printMessage(const QString& txt)
{
    LOG_PRINT(LOG_INFO, "%s", txt.toUtf8().constData());
}

void QmlLogger::printQmlLog(int logLevel, const QString& fileName, const QString& qmlLog)
{
    logPrintNoTag(logLevel, "%s %s", fileName.toUtf8().constData(), qmlLog.toUtf8().constData());
}
