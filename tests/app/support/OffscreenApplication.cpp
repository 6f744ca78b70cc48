#include "app/support/OffscreenApplication.h"

#include <QGuiApplication>

// Outside any namespace, as the resource functions are declared where the
// macro stands.
static void initProgramResources()
{
    Q_INIT_RESOURCE(resources);
}

QCoreApplication* offscreenApplicationWithResources(int& argc, char** argv)
{
    initProgramResources();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    return new QGuiApplication(argc, argv);
}
