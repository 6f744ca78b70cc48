#pragma once
// The production instances live on the GUI thread, whichever thread makes
// the first call: an object is built on the calling thread and handed over.
#include <QCoreApplication>
#include <QObject>
#include <QThread>

template <class T>
T* onGuiThread(T* object)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        object->moveToThread(application->thread());
    return object;
}
