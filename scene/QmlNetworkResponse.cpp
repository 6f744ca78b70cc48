#include "scene/QmlNetworkResponse.h"

#include <QQmlEngine>

QmlNetworkResponse::QmlNetworkResponse(QObject* parent)
    : QObject(parent)
{
}

void QmlNetworkResponse::registerOnQML()
{
    qmlRegisterSingletonType<QmlNetworkResponse>("QmlNetworkResponse", 1, 0, "QmlNetworkResponse",
                                 [](QQmlEngine*, QJSEngine*) -> QObject* { return new QmlNetworkResponse(); });
}
