// Entry point of every test program: pins HOME and the XDG folders to a
// private temporary folder so no test touches the real user folders, then
// runs GoogleTest inside a Qt application object.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

#include <curl/curl.h>

#include "TestFiles.h"

// A test that needs a GUI application defines its own, stronger version.
__attribute__((weak)) QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    return new QCoreApplication(argc, argv);
}

int main(int argc, char** argv)
{
    QTemporaryDir sandbox;
    if (!sandbox.isValid())
        return 2;
    sandbox.setAutoRemove(false);
    testsupport::removeAtExit(sandbox.path().toStdString());
    testsupport::enterSandbox(sandbox.path().toStdString());
    // No test needs a screen or graphics hardware; a run may still choose.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");

    // The HTTP library's global set-up (and the TLS library's under it) is
    // done here, before any test's worker can do it first while the
    // process is already ending and the TLS library is being taken down.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication* app = orvandoCreateApplication(argc, argv);
    const int rc = RUN_ALL_TESTS();
    delete app;
    return rc;
}
