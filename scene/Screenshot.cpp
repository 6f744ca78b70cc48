#include "scene/Screenshot.h"

#include <QQmlEngine>

Screenshot::Screenshot(QObject* parent)
    : QObject(parent)
{
}

void Screenshot::registerOnQML()
{
    qmlRegisterSingletonType<Screenshot>("Screenshot", 1, 0, "Screenshot",
                                 [](QQmlEngine*, QJSEngine*) -> QObject* { return new Screenshot(); });
}
